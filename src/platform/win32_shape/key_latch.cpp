#include "key_latch.hpp"

namespace rollwisp::win32_shape {

void KeyLatch::keyDown(KeyCode code, bool repeat) {
  down_.set(code);
  if (!repeat) {
    pressed_.set(code);
    if (released_.test(code)) {
      pressedAgain_.set(code);
    }
  }
}

void KeyLatch::keyUp(KeyCode code) {
  down_.reset(code);
  released_.set(code);
}

void KeyLatch::focusLost() {
  // Not taken for a release: a key held while the focus went away and came back is reported down
  // again when it is back (SDL does so), and that is no new press.
  down_.reset();
  pressed_.reset();
  pressedAgain_.reset();
  owed_.reset();
  ++focusLosses_;
}

void KeyLatch::read(std::uint8_t* state) {
  // Read down, then up and down again: up now, so that the next read sees it go down.
  const Keys upFirst = lastRead_ & pressedAgain_;
  const Keys seen = (down_ | pressed_ | owed_) & ~upFirst;
  for (std::uint32_t code = 0; code < stateSize; ++code) {
    state[code] = seen.test(code) ? 0x80 : 0x00;
  }
  owed_ = upFirst;
  lastRead_ = seen;
  pressed_.reset();
  released_.reset();
  pressedAgain_.reset();
}

}  // namespace rollwisp::win32_shape
