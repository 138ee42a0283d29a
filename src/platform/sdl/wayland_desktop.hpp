#pragma once
// What a Wayland desktop has to be asked directly: whether the compositor offers a seat at all
// (SDL 2 before 2.30 crashes in its start-up on one that offers none), and whether the
// connection to it has broken (SDL then waits for events that never come). On other video
// systems each answers that there is nothing wrong.

struct SDL_Window;

namespace rollwisp::sdl {

enum class WaylandSeat { noCompositor, offered, missing };

// Connects to the compositor that WAYLAND_DISPLAY names (or the default one) and looks for a
// wl_seat among its globals.
WaylandSeat waylandSeat();
// True when the window is on Wayland and its connection to the compositor has failed.
bool waylandConnectionLost(SDL_Window* window);

}  // namespace rollwisp::sdl
