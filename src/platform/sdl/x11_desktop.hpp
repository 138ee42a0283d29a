#pragma once
// What an X desktop states that SDL does not pass on: the monitors its screen is split into
// (RandR's, by which window managers place windows), the density it sets for text (the Xft.dpi
// resource, which GTK and Qt follow), and a focus request that cannot end the program. On other
// video systems each answers that there is nothing to add.

#include <optional>
#include <string>
#include <vector>

#include "base/window_system.hpp"

struct SDL_Window;

namespace rollwisp::sdl {

// The monitors of the window's X screen, the primary first; empty when the window is not on X
// or the server names none.
std::vector<MonitorInfo> xMonitors(SDL_Window* window);
// The value of the Xft.dpi resource of the window's X display as written there, when it is set.
std::optional<std::string> xftDpiSetting(SDL_Window* window);
// Gives the window the keyboard focus. On X only once the window is viewable, and an error is
// dropped: a window manager that has not mapped the window yet makes the request fail, and
// Xlib's default handler would end the program for it.
void requestInputFocus(SDL_Window* window);

}  // namespace rollwisp::sdl
