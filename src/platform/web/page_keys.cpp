/*
 * Key events set bits in two sets, and read merges both into bytes but clears only the presses, so
 * a held key shows again in the next read.
 */
#include "page_keys.hpp"

namespace rollwisp::web {

void PageKeys::keyDown(KeyCode code, bool repeat) {
  down_.set(code);
  if (!repeat) {
    pressed_.set(code);
  }
}

void PageKeys::keyUp(KeyCode code) {
  down_.reset(code);
}

void PageKeys::releaseAll() {
  down_.reset();
}

void PageKeys::forgetPresses() {
  pressed_.reset();
}

void PageKeys::read(std::uint8_t* state) {
  const std::bitset<stateSize> seen = down_ | pressed_;
  for (std::uint32_t code = 0; code < stateSize; ++code) {
    state[code] = seen.test(code) ? 0x80 : 0x00;
  }
  pressed_.reset();
}

}  // namespace rollwisp::web
