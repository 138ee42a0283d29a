#pragma once
// Switching between the window and exclusive full screen.

#include <cstdint>

#include "base/window_system.hpp"

namespace rollwisp {

// The window's styles and outer rectangle when full screen was entered; restored on leaving.
extern std::int32_t savedStyle;
extern std::int32_t savedExStyle;
extern Rect savedWindowRect;

// Toggles fullScreen, reshapes the window, resets the device into the new presentation and
// fits the lens to the new client size.
void switchDisplayMode();

// Back to the state at program start (tests).
void resetDisplayModeState();

}  // namespace rollwisp
