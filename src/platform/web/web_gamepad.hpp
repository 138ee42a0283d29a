#pragma once
// The gamepad source in the browser: the Gamepad API, sampled once per read (once per animation
// frame), taking the first connected pad that the browser maps to its "standard" layout; a pad
// without that mapping has buttons whose meaning the page cannot know, and is left alone.

#include "input/gamepad_source.hpp"

namespace rollwisp::web {

class WebGamepad final : public GamepadSource {
 public:
  // The browser tells a page only what a pad holds when it is sampled, so a press that comes and
  // goes between two samples is not seen.
  PadState readPad() override;
  // Keeps none.
  void forgetPresses() override {}
};

}  // namespace rollwisp::web
