#include "key_latch.hpp"

namespace rollwisp::win32_shape {

void KeyLatch::keyDown(KeyCode code, bool repeat) {
  if (repeat) {
    down_.set(code);
    return;
  }
  // Shown down by the last read, and up since or already then (a tap it latched): a new press,
  // which that read's successor must show up first.
  const bool again = shown_.test(code) && (released_.test(code) || !downAtRead_.test(code));
  (again ? carried_ : pressed_).add(code, down_);
  down_.set(code);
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
  pressed_ = Presses{};
  carried_ = Presses{};
  shown_.reset();
  released_.reset();
}

void KeyLatch::read(std::uint8_t* state) {
  const Keys seen = (down_ | pressed_.keys | pressed_.held) & ~carried_.keys;
  for (std::uint32_t code = 0; code < stateSize; ++code) {
    state[code] = seen.test(code) ? 0x80 : 0x00;
  }
  shown_ = seen;
  downAtRead_ = down_;
  pressed_ = carried_;
  carried_ = Presses{};
  released_.reset();
}

}  // namespace rollwisp::win32_shape
