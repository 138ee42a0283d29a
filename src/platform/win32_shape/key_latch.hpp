#pragma once
// The keyboard as a backend's key events tell it, kept between two reads of the keyboard device:
// which keys are down, which went down since the last read, and how often the window has lost
// the keyboard focus. A key that went down and up again between two reads is down in the next
// read, once, so that a tap shorter than a frame still counts; so is every key that was down when
// it went down (Alt, let go before the read, still reads down with Enter). A key that the last
// read showed down, and that was up at that read or has been released since, and goes down again
// before the next read is shown up in that read and down in the one after, with the keys held at
// that press: the second press is one too, which a read that showed it down twice running would
// hide. Reads can be far apart while the window system is busy (SDL waits for the window manager
// when full screen is switched), and a person presses Alt+Enter again meanwhile. The window
// system of the backend feeds it, the keyboard device reads it; each backend's main hands the
// same latch to both.

#include <bitset>
#include <cstdint>

#include "input/key_codes.hpp"

namespace rollwisp::win32_shape {

class KeyLatch {
 public:
  static constexpr std::uint32_t stateSize = 256;

  // A repeat (the key held down) is no new press; it still tells that the key is down, which the
  // latch may not have heard when the key went down before the window had the focus.
  void keyDown(KeyCode code, bool repeat);
  void keyUp(KeyCode code);
  // The window lost the keyboard focus: no key-up reaches it from now on, so every key counts as
  // up, and a device acquired before now has lost its input.
  void focusLost();
  std::uint64_t focusLosses() const { return focusLosses_; }
  // Forgets the presses, as a newly acquired device starts from the keys down now.
  void forgetPresses();
  // Writes stateSize bytes, 0x80 for each key that is down, went down since the last read or was
  // down when one of those went down, 0 for the others and for a press carried to the next read;
  // then forgets the presses but the carried ones.
  void read(std::uint8_t* state);

 private:
  using Keys = std::bitset<stateSize>;

  // Keys that went down, and the keys that were down as they did.
  struct Presses {
    Keys keys;
    Keys held;

    void add(KeyCode code, const Keys& down) {
      keys.set(code);
      held |= down;
    }
  };

  Keys down_;
  // Presses for the next read, and presses for the read after it.
  Presses pressed_;
  Presses carried_;
  // What the last read showed down, which keys were down at that read, and which have been
  // released since.
  Keys shown_;
  Keys downAtRead_;
  Keys released_;
  std::uint64_t focusLosses_ = 0;
};

}  // namespace rollwisp::win32_shape
