#pragma once
// What an X desktop states that SDL does not pass on: the monitors its screen is split into
// (RandR's, by which window managers place windows), the density it sets for text (the Xft.dpi
// resource, which GTK and Qt follow), and a focus request that cannot end the program; and an
// error handler that keeps X errors from ending it at all. On other video systems each answers
// that there is nothing to add.

#include <optional>
#include <vector>

#include "base/window_system.hpp"

struct SDL_Window;

namespace rollwisp::sdl {

// The monitors of the window's X screen, the primary first; empty when the window is not on X
// or the server names none.
std::vector<MonitorInfo> xMonitors(SDL_Window* window);
// The Xft.dpi resource of the window's X display, when it is set to a positive number.
std::optional<int> xftDpi(SDL_Window* window);
// Gives the window the keyboard focus. On X only once the window is viewable, and an error is
// dropped: a window manager that has not mapped the window yet makes the request fail, and
// Xlib's default handler would end the program for it.
void requestInputFocus(SDL_Window* window);
// Xlib's default handler ends the program on any X error, such as a request about a window that
// a window manager has just destroyed (its frame, as the program leaves full screen). Set before
// SDL starts, so that SDL's own handler passes errors on to this one; a lost connection still
// ends the program, through Xlib's I/O error handler.
void keepXErrorsFromEndingTheProgram();

}  // namespace rollwisp::sdl
