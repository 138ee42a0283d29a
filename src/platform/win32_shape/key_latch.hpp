#pragma once
// The keyboard as a backend's key events tell it, kept between two reads of the keyboard device:
// which keys are down, which went down since the last read, and how often the window has lost
// the keyboard focus. A key that went down and up again between two reads is down in the next
// read, once, so that a tap shorter than a frame still counts, and so is every key that was down
// when it went down (Alt, released before the read, still reads down with Enter). A key pressed
// again after a read
// that saw it down is up in the next read and down in the one after, so that the second press
// shows as one too: reads can be far apart while the window system is busy (SDL waits for the
// window manager when full screen is switched), and a person presses Alt+Enter again meanwhile.
// The window system of the backend feeds it, the keyboard device reads it; each backend's main
// hands the same latch to both.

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
  // down when another went down, 0 for the others (and for a key pressed again since the last read
  // saw it down); then forgets the presses but those.
  void read(std::uint8_t* state);

 private:
  std::bitset<stateSize> down_;
  std::bitset<stateSize> pressed_;
  // The keys down when those went down.
  std::bitset<stateSize> heldAtPress_;
  // Keys that the last read saw down and that went down again since: up in the next read, and
  // down with the keys held at that press in the read after.
  std::bitset<stateSize> pressedAgain_;
  std::bitset<stateSize> heldAtPressAgain_;
  std::bitset<stateSize> readDown_;
  std::uint64_t focusLosses_ = 0;
};

}  // namespace rollwisp::win32_shape
