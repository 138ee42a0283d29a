#pragma once
// The keyboard source of a desktop without a screen: the latched keyboard of the Win32 stand-in,
// acquired while the window is active. No key reaches the latch on this desktop; a backend with
// keys feeds the latch from its window system's events.

#include "null_window_system.hpp"
#include "win32_shape/key_latch.hpp"
#include "win32_shape/latched_keyboard.hpp"

namespace rollwisp::null {

class NullKeyboardSource final : public win32_shape::LatchedKeyboardSource {
 public:
  // Both must outlive it.
  NullKeyboardSource(InstanceHandle instance, win32_shape::KeyLatch& keys,
                     const NullWindowSystem& windows)
      : LatchedKeyboardSource(instance, keys), windows_(windows) {}

  WindowHandle foregroundWindow() override { return windows_.focusedWindow(); }
  // No layout: the keys by position stand alone.
  std::uint8_t keyCodeTyping(char) override { return noKeyCode; }

 private:
  const NullWindowSystem& windows_;
};

}  // namespace rollwisp::null
