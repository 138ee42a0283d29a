#pragma once
// Whether a window manager looks after a window's screen, and what full screen it offers. Without
// one, nobody honours the desktop's full-screen state or adds a frame, and the program places its
// window itself; a manager without the EWMH full-screen state has no full screen to give.

struct SDL_Window;

namespace rollwisp::sdl {

enum class FullScreenOffer {
  // A compositor, or an EWMH window manager that lists the full-screen state.
  desktop,
  // Nobody manages the X screen: the program covers the monitor itself.
  noManager,
  // A window manager runs that has no full-screen state to give.
  none,
};

// What full screen the desktop of the window offers.
FullScreenOffer fullScreenOffer(SDL_Window* window);
// Whether the window is in its window manager's full-screen state (_NET_WM_STATE on X11; SDL's
// own flag, which follows the compositor, elsewhere).
bool inDesktopFullScreen(SDL_Window* window);
// Asks the desktop to take the window out of a full screen that it entered by itself.
void leaveDesktopFullScreen(SDL_Window* window);

}  // namespace rollwisp::sdl
