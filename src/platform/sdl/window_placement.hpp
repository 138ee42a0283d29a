#pragma once
// Where a window is asked to be, negotiated with the window manager. SDL learns a window's frame
// only some time after the window is first shown, and until then it puts the frame, not the
// client area, where the client area was asked to be; a manager busy mapping the window
// (Fluxbox) can drop a request; and some managers give a window back from their full screen a
// few pixels off the size it had. So a position is asked for again once the frame is known,
// again (a bounded number of times) while the manager answers with another, and a restored size
// once. Positions are in pixels of the drawable, as the window system keeps them.

#include <cstdint>

#include "base/window_system.hpp"

struct SDL_Window;

namespace rollwisp::sdl {

class WindowPlacement {
 public:
  // The client area is to be at (x, y): asked for again once the frame is known.
  void request(SDL_Window* window, std::int32_t x, std::int32_t y);
  // Asks again for the position while the frame was unknown, and for the size the window had
  // before the manager's full screen, once the manager has framed the window; true when it did,
  // and the client area is to be at position() from now on.
  bool settle(SDL_Window* window, std::int32_t clientWidth, std::int32_t clientHeight);
  // The window manager moved the client area to (x, y): asks again while that is not where it
  // was to be, a bounded number of times (a manager that places windows itself, a tiling one,
  // answers the same every time).
  void moved(std::int32_t x, std::int32_t y);
  // Where the client area was last asked to be.
  std::int32_t x() const { return placedX_; }
  std::int32_t y() const { return placedY_; }

  // Full screen is entered from the client rectangle given (in screen coordinates), or from where
  // it was asked to be while that is still being negotiated; the negotiation ends there.
  void enterFullScreen(const Rect& client);
  // The client rectangle to come back to from full screen.
  const Rect& windowedClient() const { return windowedClient_; }
  // The manager gives the window back from its own full screen: its position is asked for once
  // the frame is back (asked now, it would be answered with the frame of the full-screen window,
  // none), and its size checked then.
  void leaveManagedFullScreen();

 private:
  std::int32_t placedX_ = 0;
  std::int32_t placedY_ = 0;
  bool pending_ = false;
  // Times the settled position may still be asked for again.
  int checks_ = 0;
  Rect windowedClient_;
  bool restoringSize_ = false;
};

}  // namespace rollwisp::sdl
