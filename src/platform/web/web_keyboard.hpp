#pragma once
// The keyboard source in the browser: its device reads the keys that the window system latches
// from the page's key events (by physical key, KeyboardEvent.code), acquired only while the page
// has the focus and lost with it, as a foreground device is.

#include "win32_shape/key_latch.hpp"
#include "win32_shape/latched_keyboard.hpp"

namespace rollwisp::web {

class WebWindowSystem;

class WebKeyboardSource final : public win32_shape::LatchedKeyboardSource {
 public:
  // Reads the keys that the window system latches; both must outlive it.
  WebKeyboardSource(InstanceHandle instance, win32_shape::KeyLatch& keys, WebWindowSystem& windows)
      : LatchedKeyboardSource(instance, keys), windows_(windows) {}

  WindowHandle foregroundWindow() override;
  std::uint8_t keyCodeTyping(char character) override;

 private:
  WebWindowSystem& windows_;
};

}  // namespace rollwisp::web
