#include "window_manager.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace rollwisp::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// A check window left behind by a window manager that has ended is gone: asking about it must
// fail quietly instead of ending the program through Xlib's default error handler.
int ignoreError(Display*, XErrorEvent*) {
  return 0;
}

// The window named by the _NET_SUPPORTING_WM_CHECK property of a window, or None.
Window supportingWindow(Display* display, Window window, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* value = nullptr;
  Window named = None;
  if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &remaining, &value) == Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    named = static_cast<Window>(*reinterpret_cast<unsigned long*>(value));
  }
  if (value != nullptr) {
    XFree(value);
  }
  return named;
}

}  // namespace

bool windowManagerRuns(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return true;
  }
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  XSync(display, False);
  const auto previousHandler = XSetErrorHandler(ignoreError);
  // The manager names a window of its own on the root, and that window names itself: a stale
  // property on the root alone does not count.
  const Window named = supportingWindow(display, DefaultRootWindow(display), check);
  const bool runs = named != None && supportingWindow(display, named, check) == named;
  XSync(display, False);
  XSetErrorHandler(previousHandler);
  return runs;
}

#else

bool windowManagerRuns(SDL_Window*) {
  return true;
}

#endif

}  // namespace rollwisp::sdl
