#pragma once
// The keyboard source on SDL: the keyboard state that SDL keeps from its events, mapped to
// DirectInput key codes, acquired only while our window has the keyboard focus.

#include "input/keyboard_source.hpp"

namespace rollwisp::sdl_gl {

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

}  // namespace rollwisp::sdl_gl
