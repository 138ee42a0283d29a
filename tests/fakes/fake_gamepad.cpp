/*
 * Hands out the scripted pad, adding pending taps to one read.
 */
#include "fakes/fake_gamepad.hpp"

namespace rollwisp {

PadState FakeGamepad::readPad() {
  ++reads;
  PadState read = state;
  read.buttons |= taps;
  taps = 0;
  return read;
}

}  // namespace rollwisp
