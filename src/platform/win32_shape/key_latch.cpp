#include "key_latch.hpp"

namespace rollwisp::win32_shape {

void KeyLatch::keyDown(KeyCode code, bool repeat) {
  down_.set(code);
  if (!repeat) {
    pressed_.set(code);
  }
}

void KeyLatch::keyUp(KeyCode code) {
  down_.reset(code);
}

void KeyLatch::focusLost() {
  down_.reset();
  ++focusLosses_;
}

void KeyLatch::forgetPresses() {
  pressed_.reset();
}

void KeyLatch::read(std::uint8_t* state) {
  const std::bitset<stateSize> seen = down_ | pressed_;
  for (std::uint32_t code = 0; code < stateSize; ++code) {
    state[code] = seen.test(code) ? 0x80 : 0x00;
  }
  pressed_.reset();
}

}  // namespace rollwisp::win32_shape
