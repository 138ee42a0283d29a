/*
 * Lists the desktop's monitors and finds the one a window belongs to. desktopMonitors asks the X
 * server first, falls back to SDL's displays, and puts the primary at index 0; monitorHolding
 * relies on that order when it answers with the primary. Indexes into such a list become handles
 * through monitorHandle and come back through monitorIndex, so a handle means something only
 * together with the list it was made for.
 */
#include "desktop_monitors.hpp"

#include <SDL.h>

#include <algorithm>

#include "x11_desktop.hpp"

namespace rollwisp::sdl {

namespace {

// The shared area in pixels, 0 when the rectangles only touch. Both sides are tested because two
// negative ones would multiply to a positive area. The 64-bit sums keep far-apart edges from
// overflowing.
std::int64_t overlap(const Rect& a, const Rect& b) {
  const std::int64_t width = std::int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
  const std::int64_t height = std::int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

// The gap on each axis is 0 where the rectangles overlap on it. A monitor ending at x = 1920 and a
// window starting at 2000, level with it, give 80 * 80 = 6400. No root is needed just to compare
// distances.
std::int64_t squaredDistance(const Rect& a, const Rect& b) {
  const std::int64_t dx =
      std::max<std::int64_t>({std::int64_t{a.left} - b.right, std::int64_t{b.left} - a.right, 0});
  const std::int64_t dy =
      std::max<std::int64_t>({std::int64_t{a.top} - b.bottom, std::int64_t{b.top} - a.bottom, 0});
  return dx * dx + dy * dy;
}

// SDL's displays, in its units: on Wayland the window's scale turns them into pixels. SDL counts
// its first display as the primary.
std::vector<MonitorInfo> sdlDisplays(SDL_Window* window) {
  std::vector<MonitorInfo> known;
  // Without a window there is nothing to measure, so SDL's units count as pixels.
  const int scale = window != nullptr ? pixelScale(window) : 1;
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds{};
    SDL_Rect usable{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0) {
      continue;
    }
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
      // With no usable area reported, the whole display serves as work area.
      usable = bounds;
    }
    MonitorInfo info;
    info.monitor = Rect{bounds.x * scale, bounds.y * scale, (bounds.x + bounds.w) * scale,
                        (bounds.y + bounds.h) * scale};
    info.work = Rect{usable.x * scale, usable.y * scale, (usable.x + usable.w) * scale,
                     (usable.y + usable.h) * scale};
    info.flags = display == 0 ? monitorInfoPrimary : 0;
    known.push_back(info);
  }
  return known;
}

}  // namespace

int pixelScale(SDL_Window* window) {
  int width = 0;
  int height = 0;
  int drawableWidth = 0;
  int drawableHeight = 0;
  SDL_GetWindowSize(window, &width, &height);
  SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
  // An unknown width of 0 would divide by zero, so it gives 1. A window 800 units wide with 1600
  // drawable pixels gives 2.
  return width > 0 && drawableWidth >= width ? drawableWidth / width : 1;
}

std::vector<MonitorInfo> desktopMonitors(SDL_Window* window) {
  std::vector<MonitorInfo> known = xMonitors(window);
  if (known.empty()) {
    known = sdlDisplays(window);
  }
  putPrimaryFirst(known);
  return known;
}

void putPrimaryFirst(std::vector<MonitorInfo>& monitors) {
  const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const MonitorInfo& info) {
    return (info.flags & monitorInfoPrimary) != 0;
  });
  if (primary != monitors.end()) {
    // Rotating only the range up to the primary keeps the others in order: A, B, P, C becomes P,
    // A, B, C. Without a flagged primary the list stays as it is.
    std::rotate(monitors.begin(), primary, primary + 1);
  }
}

std::optional<std::size_t> monitorOfWindow(SDL_Window* window, const Rect& client,
                                           const std::vector<MonitorInfo>& monitors,
                                           std::uint32_t flags) {
  if (monitors.empty()) {
    return std::nullopt;
  }
  if (!onX11()) {
    const int display = SDL_GetWindowDisplayIndex(window);
    // SDL answers negative on failure; that, or an index past the list, falls back to the first
    // monitor.
    return display >= 0 && static_cast<std::size_t>(display) < monitors.size()
               ? static_cast<std::size_t>(display)
               : 0;
  }
  return monitorHolding(client, monitors, flags);
}

std::optional<std::size_t> monitorHolding(const Rect& client,
                                          const std::vector<MonitorInfo>& monitors,
                                          std::uint32_t flags) {
  std::optional<std::size_t> best;
  std::int64_t bestOverlap = 0;
  std::size_t nearest = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    // Strictly greater, so of two monitors that hold equal parts the earlier one wins, and one
    // that holds nothing is never chosen.
    if (overlap(monitors[i].monitor, client) > bestOverlap) {
      bestOverlap = overlap(monitors[i].monitor, client);
      best = i;
    }
    if (squaredDistance(monitors[i].monitor, client) <
        squaredDistance(monitors[nearest].monitor, client)) {
      nearest = i;
    }
  }
  // An empty list ends here, before the fallbacks could name an index that does not exist.
  if (best || monitors.empty()) {
    return best;
  }
  if (flags == monitorDefaultToPrimary) {
    return 0;
  }
  return flags == monitorDefaultToNearest ? std::optional<std::size_t>(nearest) : std::nullopt;
}

// Counts from 1, so that index 0 does not become the null handle that stands for no monitor.
MonitorHandle monitorHandle(std::size_t index) {
  return reinterpret_cast<MonitorHandle>(static_cast<std::uintptr_t>(index + 1));
}

std::optional<std::size_t> monitorIndex(MonitorHandle monitor, std::size_t count) {
  const auto value = reinterpret_cast<std::uintptr_t>(monitor);
  if (value == 0 || value > count) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(value - 1);
}

}  // namespace rollwisp::sdl
