#include "key_latch.hpp"

namespace rollwisp::win32_shape {

void KeyLatch::keyDown(KeyCode code, bool repeat) {
  down_.set(code);
  if (repeat) {
    return;
  }
  if (shown_.test(code) && (released_.test(code) || !downAtRead_.test(code))) {
    carried_.set(code);
  } else {
    pressed_.set(code);
  }
}

void KeyLatch::keyUp(KeyCode code) {
  down_.reset(code);
  released_.set(code);
}

void KeyLatch::focusLost() {
  down_.reset();
  ++focusLosses_;
}

void KeyLatch::forgetPresses() {
  pressed_.reset();
  carried_.reset();
  shown_.reset();
  released_.reset();
}

void KeyLatch::read(std::uint8_t* state) {
  const Keys seen = (down_ | pressed_) & ~carried_;
  for (std::uint32_t code = 0; code < stateSize; ++code) {
    state[code] = seen.test(code) ? 0x80 : 0x00;
  }
  shown_ = seen;
  downAtRead_ = down_;
  pressed_ = carried_;
  carried_.reset();
  released_.reset();
}

}  // namespace rollwisp::win32_shape
