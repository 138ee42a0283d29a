#include "web_keyboard.hpp"

#include "web_window_system.hpp"

namespace rollwisp::web {

WindowHandle WebKeyboardSource::foregroundWindow() {
  return windows_.focusedWindow();
}

std::uint8_t WebKeyboardSource::keyCodeTyping(char) {
  // A page learns what a key types only from its events: the keys by position stand alone here.
  return noKeyCode;
}

}  // namespace rollwisp::web
