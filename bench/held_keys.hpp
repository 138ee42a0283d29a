#pragma once
// A keyboard source whose keyboard holds one key down in every read, whatever the desktop's
// focus: the bench drives the program through a view that a held key keeps changing (the ball
// turning in place, the camera swinging after it) without a window manager or a person.

#include <cstdint>

#include "input/keyboard_source.hpp"

namespace rollwisp::bench {

class HeldKeys final : public KeyboardSource {
 public:
  HeldKeys(KeyboardSource& source, std::uint8_t keyCode) : source_(source), keyCode_(keyCode) {}

  InstanceHandle moduleHandle() override { return source_.moduleHandle(); }
  WindowHandle foregroundWindow() override { return source_.foregroundWindow(); }
  HResult createInput(InstanceHandle instance, std::uint32_t version,
                      std::unique_ptr<InputSystem>& input) override;
  std::uint8_t keyCodeTyping(char character) override { return source_.keyCodeTyping(character); }

 private:
  KeyboardSource& source_;
  std::uint8_t keyCode_;
};

}  // namespace rollwisp::bench
