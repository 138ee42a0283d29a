#include "key_latch.hpp"

namespace rollwisp::win32_shape {

void KeyLatch::keyDown(KeyCode code, bool repeat) {
  down_.set(code);
  if (repeat) {
    return;
  }
  if (readDown_.test(code)) {
    pressedAgain_.set(code);
    heldAtPressAgain_ |= down_;
  } else {
    pressed_.set(code);
    heldAtPress_ |= down_;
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
  heldAtPress_.reset();
  pressedAgain_.reset();
  heldAtPressAgain_.reset();
  readDown_.reset();
}

void KeyLatch::read(std::uint8_t* state) {
  const std::bitset<stateSize> seen = (down_ | pressed_ | heldAtPress_) & ~pressedAgain_;
  for (std::uint32_t code = 0; code < stateSize; ++code) {
    state[code] = seen.test(code) ? 0x80 : 0x00;
  }
  // A second press reads in the read after this one, with the keys held when it came.
  pressed_ = pressedAgain_;
  heldAtPress_ = heldAtPressAgain_;
  pressedAgain_.reset();
  heldAtPressAgain_.reset();
  readDown_ = seen;
}

}  // namespace rollwisp::win32_shape
