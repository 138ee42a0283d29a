#pragma once
// What an X desktop states that SDL does not pass on: whether a window manager looks after the
// screen and what full screen it offers, the monitors the screen is split into (RandR's, by which
// window managers place windows), the density it sets for text (the Xft.dpi resource, which GTK
// and Qt follow), a focus request that cannot end the program, and an error handler that keeps X
// errors from ending it at all. The only unit of the backend that speaks Xlib; on other video
// systems each answers that there is nothing to add.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/window_system.hpp"

struct SDL_Window;

namespace rollwisp::sdl {

// SDL runs on its X11 video driver.
bool onX11();
enum class FullScreenOffer {
  // A compositor, or an EWMH window manager that lists the full-screen state.
  desktop,
  // Nobody manages the X screen: the program covers the monitor itself.
  noManager,
  // A window manager runs that has no full-screen state to give (none of EWMH, or one that does
  // not list it); a borderless window of the program's own would be framed and placed all the
  // same.
  none,
};

// What full screen the desktop of the window offers.
FullScreenOffer fullScreenOffer(SDL_Window* window);
// Whether the window is in its window manager's full-screen state (_NET_WM_STATE on X11; SDL's
// own flag, which follows the compositor, elsewhere).
bool inDesktopFullScreen(SDL_Window* window);
// The window's size on the X server, which SDL does not always know: asking for full screen, it
// takes the monitor's size for the window's at once, given or not. Nothing when not on X.
std::optional<std::pair<std::int32_t, std::int32_t>> xWindowSize(SDL_Window* window);
// Asks the desktop to take the window out of a full screen that it entered by itself.
void leaveDesktopFullScreen(SDL_Window* window);
// The monitors of the window's X screen in the server's order, each flagged when it is the
// primary; empty when the window is not on X or the server names none.
std::vector<MonitorInfo> xMonitors(SDL_Window* window);
// The value of the Xft.dpi resource of the window's X display as written there, when it is set.
std::optional<std::string> xftDpiSetting(SDL_Window* window);
// The same of the resources as an X display holds them, one "name:<spaces or tabs>value" a line.
std::optional<std::string> xftDpiSettingIn(std::string_view resources);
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
