#pragma once
// The keyboard source on SDL: the keyboard state that SDL keeps from its events, mapped to
// DirectInput key codes, acquired only while our window has the keyboard focus.

#include "input/keyboard_source.hpp"

struct SDL_KeyboardEvent;

namespace rollwisp::sdl {

// Hands a key event to the keyboard device, which counts a key that went down since its last
// read as down in that read even if it is up again. SDL's key state, which the device reads for
// the rest, moves only as SDL's event queue is pumped; the window system pumps it and calls this
// for each key event it meets there.
void noteKey(const SDL_KeyboardEvent& key);

class SdlKeyboardSource final : public KeyboardSource {
 public:
  explicit SdlKeyboardSource(InstanceHandle instance) : instance_(instance) {}

  InstanceHandle moduleHandle() override;
  WindowHandle foregroundWindow() override;
  HResult createInput(InstanceHandle instance, std::uint32_t version,
                      std::unique_ptr<InputSystem>& input) override;
  std::uint8_t keyCodeTyping(char character) override;

 private:
  InstanceHandle instance_;
};

}  // namespace rollwisp::sdl
