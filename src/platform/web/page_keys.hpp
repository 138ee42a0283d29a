#pragma once
// The keyboard as the page's key events tell it, kept between two reads of the keyboard device:
// which keys are down, and which went down since the last read. A key that went down and up
// again between two reads is down in the next read, once, so that a tap shorter than a frame
// still counts.

#include <bitset>
#include <cstdint>

#include "input/key_codes.hpp"

namespace rollwisp::web {

class PageKeys {
 public:
  static constexpr std::uint32_t stateSize = 256;

  // A repeat (the key held down) is no new press; it still tells that the key is down, which the
  // page may not have heard when the key went down before it had the focus.
  void keyDown(KeyCode code, bool repeat);
  void keyUp(KeyCode code);
  // Every key up: a page without focus hears no key go up.
  void releaseAll();
  // Forgets the presses, as a newly acquired device starts from the keys down now.
  void forgetPresses();
  // Writes stateSize bytes, 0x80 for each key that is down or went down since the last read, 0
  // for the others; then forgets the presses.
  void read(std::uint8_t* state);

 private:
  std::bitset<stateSize> down_;
  std::bitset<stateSize> pressed_;
};

}  // namespace rollwisp::web
