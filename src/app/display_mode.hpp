#pragma once
// Switching between the window and exclusive full screen, and the lens that each client size
// gets.

#include <cstdint>

#include "app/window_system.hpp"

namespace rollwisp {

// The window's styles and outer rectangle when full screen was entered; restored on leaving.
extern std::int32_t savedStyle;
extern std::int32_t savedExStyle;
extern Rect savedWindowRect;

// Toggles fullScreen, reshapes the window, resets the device into the new presentation and
// fits the lens to the new client size.
void switchDisplayMode();

// The camera's lens for the current client size: 80 degrees across, near plane 1. While the
// client area is empty (minimised) the lens keeps the last aspect it had, square at first.
void fitLensToClient();

// Back to the state at program start (tests).
void resetDisplayModeState();

}  // namespace rollwisp
