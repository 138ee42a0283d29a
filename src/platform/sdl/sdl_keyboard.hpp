#pragma once
// The keyboard on SDL: SDL's scancodes as DirectInput key codes, and the keyboard source whose
// device reads the keys that the window system latches from SDL's key events, acquired only
// while the cooperative window has SDL's keyboard focus.

#include <SDL_scancode.h>

#include "input/key_codes.hpp"
#include "win32_shape/latched_keyboard.hpp"

namespace rollwisp::sdl {

// The DirectInput key code of the key at that place; noKeyCode for one the table does not hold.
KeyCode keyCodeOfScancode(SDL_Scancode scancode);

class SdlKeyboardSource final : public win32_shape::LatchedKeyboardSource {
 public:
  using LatchedKeyboardSource::LatchedKeyboardSource;

  WindowHandle foregroundWindow() override;
  std::uint8_t keyCodeTyping(char character) override;
};

}  // namespace rollwisp::sdl
