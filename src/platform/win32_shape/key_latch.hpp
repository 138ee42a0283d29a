#pragma once
// The keyboard as a backend's key events tell it, kept between two reads of the keyboard device:
// which keys are down, what they did since the last read, and how often the window has lost the
// keyboard focus. No press is lost to the reads being a frame apart: a key that went down and up
// again between two reads is down in the next read, once (a tap shorter than a frame), and a key
// read down that went up and down again before the next read is up in that read and down in the
// one after (a second press within a frame), so that the press shows as a key going down. The
// window system of the backend feeds it, the keyboard device reads it; each backend's main hands
// the same latch to both.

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
  // up and a press from before counts no more, and a device acquired before now has lost its
  // input. What the window hears once it has the focus again counts.
  void focusLost();
  std::uint64_t focusLosses() const { return focusLosses_; }
  // Writes stateSize bytes, 0x80 for each key read down and 0 for the others, as the header says.
  void read(std::uint8_t* state);

 private:
  using Keys = std::bitset<stateSize>;

  Keys down_;
  // Since the last read: went down, went up, went down after going up.
  Keys pressed_;
  Keys released_;
  Keys pressedAgain_;
  // Read up for a press after a release; to be read down next.
  Keys owed_;
  Keys lastRead_;
  std::uint64_t focusLosses_ = 0;
};

}  // namespace rollwisp::win32_shape
