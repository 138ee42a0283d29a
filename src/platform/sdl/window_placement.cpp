#include "window_placement.hpp"

#include <SDL.h>

#include "desktop_monitors.hpp"

namespace rollwisp::sdl {

namespace {

// How often a settled position is asked for again when the window manager put it elsewhere.
constexpr int maxPlacementChecks = 2;

// SDL learns the frame from the window manager some time after the window is first shown.
bool frameKnown(SDL_Window* window) {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  return SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
         (top != 0 || left != 0 || bottom != 0 || right != 0);
}

bool fullScreen(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace

void WindowPlacement::request(SDL_Window* window, std::int32_t x, std::int32_t y) {
  placedX_ = x;
  placedY_ = y;
  pending_ = !frameKnown(window);
  checks_ = 0;
}

bool WindowPlacement::settle(SDL_Window* window, std::int32_t clientWidth,
                             std::int32_t clientHeight) {
  if (!pending_ || (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) == 0 || fullScreen(window) ||
      !frameKnown(window)) {
    return false;
  }
  const int scale = pixelScale(window);
  if (restoringSize_) {
    restoringSize_ = false;
    const std::int32_t width = windowedClient_.right - windowedClient_.left;
    const std::int32_t height = windowedClient_.bottom - windowedClient_.top;
    // Asked once: a tiling manager that keeps its own size for the window answers the same.
    if (clientWidth != width || clientHeight != height) {
      SDL_SetWindowSize(window, width / scale, height / scale);
    }
  }
  // SDL sets the known frame aside, so this time the client area lands there.
  SDL_SetWindowPosition(window, placedX_ / scale, placedY_ / scale);
  pending_ = false;
  checks_ = maxPlacementChecks;
  return true;
}

void WindowPlacement::moved(std::int32_t x, std::int32_t y) {
  if (checks_ == 0) {
    return;
  }
  if (x == placedX_ && y == placedY_) {
    checks_ = 0;
    return;
  }
  --checks_;
  pending_ = true;
}

void WindowPlacement::enterFullScreen(const Rect& client) {
  // Back to where the window was asked to be, even if the window manager has not put it there.
  const bool placing = pending_ || checks_ > 0;
  const std::int32_t left = placing ? placedX_ : client.left;
  const std::int32_t top = placing ? placedY_ : client.top;
  windowedClient_ =
      Rect{left, top, left + client.right - client.left, top + client.bottom - client.top};
  pending_ = false;
  checks_ = 0;
}

void WindowPlacement::leaveManagedFullScreen() {
  placedX_ = windowedClient_.left;
  placedY_ = windowedClient_.top;
  pending_ = true;
  restoringSize_ = true;
}

}  // namespace rollwisp::sdl
