#pragma once
// A scripted gamepad source: tests set what the pad holds, tap buttons between two reads, and
// count the reads and the times it was told to forget its taps.

#include <cstdint>

#include "input/gamepad_source.hpp"

namespace rollwisp {

class FakeGamepad : public GamepadSource {
 public:
  // The script's state, with the taps since the last read; the taps are forgotten.
  PadState readPad() override;
  void forgetPresses() override {
    taps = 0;
    ++forgets;
  }

  void hold(PadButton button) { state.buttons |= padBit(button); }
  void release(PadButton button) { state.buttons &= ~padBit(button); }
  // Down and up again before the next read.
  void tap(PadButton button) { taps |= padBit(button); }

  PadState state{true, 0.0f, 0.0f, 0};
  std::uint32_t taps = 0;
  int reads = 0;
  int forgets = 0;
};

}  // namespace rollwisp
