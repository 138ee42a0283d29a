#pragma once
// A keyboard source whose snapshots also hold the keys of a gamepad: it stands in front of the
// platform's keyboard source and, after each successful read of the keyboard, merges the pad's
// key states into the same 256 bytes. A read that fails (the window lacks the focus) merges
// nothing, so the pad is ignored whenever the keyboard is, and a keyboard that has lost its
// input has the pad forget the presses it kept meanwhile.

#include "input/gamepad_source.hpp"
#include "input/keyboard_source.hpp"

namespace rollwisp {

class GamepadKeyboardSource final : public KeyboardSource {
 public:
  GamepadKeyboardSource(KeyboardSource& keyboard, GamepadSource& pad)
      : keyboard_(keyboard), pad_(pad) {}

  InstanceHandle moduleHandle() override;
  WindowHandle foregroundWindow() override;
  HResult createInput(InstanceHandle instance, std::uint32_t version,
                      std::unique_ptr<InputSystem>& input) override;
  std::uint8_t keyCodeTyping(char character) override;

 private:
  KeyboardSource& keyboard_;
  GamepadSource& pad_;
};

}  // namespace rollwisp
