#pragma once
// The state of the one main window that every floor above reads: its handle, its client size
// and the platform's window services.

#include <cstdint>

#include "base/platform_types.hpp"
#include "base/window_system.hpp"

namespace rollwisp {

extern WindowHandle mainWindow;
extern std::int32_t clientWidth;
extern std::int32_t clientHeight;

// The platform's windows and messages; set once before the window class is registered.
void setWindowSystem(WindowSystem* system);
WindowSystem& windowSystem();

// Back to the state at program start (tests).
void resetWindowState();

}  // namespace rollwisp
