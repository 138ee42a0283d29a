#pragma once
// Switching between the window and full screen, and keeping the back buffer and the lens at the
// client size whoever changes it.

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
// The desktop has made the window full screen by itself: fullScreen and the presentation follow,
// and Alt+Enter leaves it again, back to the window the desktop had made full screen.
void adoptDesktopFullScreen();
// The one place that sees the client size change: when it is not the back buffer's (a window
// manager tiled the window, made it full screen by itself or moved it to another monitor), resets
// the back buffer to it and fits the lens, as a switch does. An empty client (minimised) keeps
// both as they are.
void followClientSize();

// Back to the state at program start (tests).
void resetDisplayModeState();

}  // namespace rollwisp
