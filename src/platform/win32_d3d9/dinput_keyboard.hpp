#pragma once
// The keyboard source on DirectInput 8: the input object, the system keyboard device and the
// Win32 calls KeyInput needs to create them.

#include "input/keyboard_source.hpp"

namespace rollwisp::win32_d3d9 {

class DirectInputKeyboardSource final : public KeyboardSource {
 public:
  InstanceHandle moduleHandle() override;
  WindowHandle foregroundWindow() override;
  HResult createInput(InstanceHandle instance, std::uint32_t version,
                      std::unique_ptr<InputSystem>& input) override;
  std::uint8_t keyCodeTyping(char character) override;
};

}  // namespace rollwisp::win32_d3d9
