#include "web_gamepad.hpp"

#include <emscripten.h>

#include <cstdint>

namespace rollwisp::web {

namespace {

// clang-format off
// The left stick's axes and one bit per button (the standard layout's first 17) of the first
// connected standard pad; -1 when there is none. A page in a frame that may not use gamepads
// gets an exception from getGamepads, which means none as well.
EM_JS(int, jsReadStandardPad, (float* leftX, float* leftY), {
  let pads = [];
  try {
    pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
  } catch (error) {
    return -1;
  }
  const pad = pads.find(p => p && p.connected && p.mapping === 'standard');
  if (!pad) {
    return -1;
  }
  const axis = i => {
    const value = Number(pad.axes[i]);
    return Number.isFinite(value) ? value : 0;
  };
  HEAPF32[leftX >> 2] = axis(0);
  HEAPF32[leftY >> 2] = axis(1);
  let buttons = 0;
  for (let i = 0; i < Math.min(pad.buttons.length, 17); ++i) {
    if (pad.buttons[i] && pad.buttons[i].pressed) {
      buttons |= 1 << i;
    }
  }
  return buttons;
});
// clang-format on

}  // namespace

PadState WebGamepad::readPad() {
  PadState state;
  const int buttons = jsReadStandardPad(&state.leftX, &state.leftY);
  if (buttons < 0) {
    return {};
  }
  state.connected = true;
  // The standard layout numbers its buttons as PadButton does.
  state.buttons = static_cast<std::uint32_t>(buttons);
  return state;
}

}  // namespace rollwisp::web
