#pragma once
// What an X desktop states that SDL does not pass on: whether a window manager looks after the
// screen, the monitors the screen is split into (RandR's, by which window managers place
// windows), the density it sets for text (the Xft.dpi resource, which GTK and Qt follow), and a
// focus request that cannot end the program. The only unit of the backend that speaks Xlib; on
// other video systems each answers that there is nothing to add.

#include <optional>
#include <string>
#include <vector>

#include "base/window_system.hpp"

struct SDL_Window;

namespace rollwisp::sdl {

// SDL runs on its X11 video driver.
bool onX11();
// True when an EWMH window manager runs on the window's X screen, and on video systems other
// than X11, whose compositors always manage windows. Without one, nobody honours the desktop's
// full-screen state or adds a frame, and the program places its window itself.
bool windowManagerRuns(SDL_Window* window);
// The monitors of the window's X screen in the server's order, each flagged when it is the
// primary; empty when the window is not on X or the server names none.
std::vector<MonitorInfo> xMonitors(SDL_Window* window);
// The value of the Xft.dpi resource of the window's X display as written there, when it is set.
std::optional<std::string> xftDpiSetting(SDL_Window* window);
// Gives the window the keyboard focus. On X only once the window is viewable, and an error is
// dropped: a window manager that has not mapped the window yet makes the request fail, and
// Xlib's default handler would end the program for it.
void requestInputFocus(SDL_Window* window);

}  // namespace rollwisp::sdl
