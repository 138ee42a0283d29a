#pragma once
// The keyboard source in the browser: the page's key events by physical key (KeyboardEvent.code)
// mapped to DirectInput key codes, acquired only while the page has the focus and lost with it,
// as a foreground device is.

#include <emscripten/html5.h>

#include "input/keyboard_source.hpp"
#include "page_keys.hpp"

namespace rollwisp::web {

class WebWindowSystem;

class WebKeyboardSource final : public KeyboardSource {
 public:
  // Listens to the page's key events from now on, until destroyed.
  WebKeyboardSource(InstanceHandle instance, WebWindowSystem& windows);
  ~WebKeyboardSource() override;
  WebKeyboardSource(const WebKeyboardSource&) = delete;
  WebKeyboardSource& operator=(const WebKeyboardSource&) = delete;

  InstanceHandle moduleHandle() override;
  WindowHandle foregroundWindow() override;
  HResult createInput(InstanceHandle instance, std::uint32_t version,
                      std::unique_ptr<InputSystem>& input) override;
  std::uint8_t keyCodeTyping(char character) override;

  // The keys as the events tell them, without those held before the page last lost the focus:
  // keys that went up meanwhile never told it.
  PageKeys& keys();
  WebWindowSystem& windows() { return windows_; }

 private:
  static EM_BOOL onKeyDown(int eventType, const EmscriptenKeyboardEvent* event, void* self);
  static EM_BOOL onKeyUp(int eventType, const EmscriptenKeyboardEvent* event, void* self);

  InstanceHandle instance_;
  WebWindowSystem& windows_;
  PageKeys keys_;
  std::uint64_t focusLossesSeen_ = 0;
};

}  // namespace rollwisp::web
