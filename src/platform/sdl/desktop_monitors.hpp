#pragma once
// The desktop's monitors as Win32 reports them, in pixels of the drawable: RandR's monitors on X
// (by which window managers place windows), else SDL's displays; the primary first, as the first
// display is where a window opens by default. And which of them holds a window.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/window_system.hpp"

struct SDL_Window;

namespace rollwisp::sdl {

// Drawable pixels per unit of SDL's window coordinates: 1 on X, the output's scale on Wayland.
int pixelScale(SDL_Window* window);

// The monitors, the primary first. SDL tells some of it only about a window: any window of the
// program, or none.
std::vector<MonitorInfo> desktopMonitors(SDL_Window* window);
// Moves the monitor flagged primary to the front; the others keep their order.
void putPrimaryFirst(std::vector<MonitorInfo>& monitors);

// MonitorFromWindow among the monitors, for a window whose client area is at client: the one
// that holds most of it; when it is on none, the primary or the nearest as the flags say, else
// none. On Wayland only the compositor knows where a window is: there it is the output SDL heard
// the window enter, or the primary.
std::optional<std::size_t> monitorOfWindow(SDL_Window* window, const Rect& client,
                                           const std::vector<MonitorInfo>& monitors,
                                           std::uint32_t flags);
// The same by the rectangles alone.
std::optional<std::size_t> monitorHolding(const Rect& client,
                                          const std::vector<MonitorInfo>& monitors,
                                          std::uint32_t flags);

// The handle of the monitor at an index of the list, and back: none for a handle past its end.
MonitorHandle monitorHandle(std::size_t index);
std::optional<std::size_t> monitorIndex(MonitorHandle monitor, std::size_t count);

}  // namespace rollwisp::sdl
