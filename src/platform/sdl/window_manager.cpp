#include "window_manager.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace rollwisp::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

bool accessRefused = false;

// A check window left behind by a window manager that has ended is gone: asking about it must
// fail quietly instead of ending the program through Xlib's default error handler.
int ignoreError(Display*, XErrorEvent*) {
  return 0;
}

int noteAccessRefused(Display*, XErrorEvent* error) {
  accessRefused = accessRefused || error->error_code == BadAccess;
  return 0;
}

// Runs the requests with X errors dropped, every one of them answered before it returns.
template <typename Requests>
void withoutErrors(Display* display, int (*handler)(Display*, XErrorEvent*), Requests requests) {
  XSync(display, False);
  const auto previousHandler = XSetErrorHandler(handler);
  requests();
  XSync(display, False);
  XSetErrorHandler(previousHandler);
}

bool xWindowOf(SDL_Window* window, Display*& display, Window& xWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  display = info.info.x11.display;
  xWindow = info.info.x11.window;
  return true;
}

// The 32-bit items of a window's property of the given type; empty without one.
std::vector<unsigned long> itemsOf(Display* display, Window window, const char* name, Atom type,
                                   long maxItems) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* value = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, maxItems, False,
                         type, &actualType, &format, &count, &remaining, &value) == Success &&
      actualType == type && format == 32 && value != nullptr) {
    const auto* first = reinterpret_cast<const unsigned long*>(value);
    items.assign(first, first + count);
  }
  if (value != nullptr) {
    XFree(value);
  }
  return items;
}

bool holds(const std::vector<unsigned long>& items, Atom atom) {
  for (const unsigned long item : items) {
    if (item == atom) {
      return true;
    }
  }
  return false;
}

// The manager names a window of its own on the root, and that window names itself: a stale
// property on the root alone does not count.
bool ewmhManagerRuns(Display* display) {
  bool runs = false;
  withoutErrors(display, ignoreError, [&] {
    const auto named =
        itemsOf(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
    runs = named.size() == 1 &&
           itemsOf(display, named[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1) == named;
  });
  return runs;
}

// Any window manager, EWMH or not, holds the redirection of the root's children: asking for it
// is refused while one runs. Granted, it is given back at once.
bool anyManagerRuns(Display* display) {
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, root, &attributes) == 0) {
    return false;
  }
  accessRefused = false;
  withoutErrors(display, noteAccessRefused, [&] {
    XSelectInput(display, root, attributes.your_event_mask | SubstructureRedirectMask);
  });
  const bool refused = accessRefused;
  if (!refused) {
    XSelectInput(display, root, attributes.your_event_mask);
    XSync(display, False);
  }
  return refused;
}

}  // namespace

FullScreenOffer fullScreenOffer(SDL_Window* window) {
  Display* display = nullptr;
  Window xWindow = None;
  if (!xWindowOf(window, display, xWindow)) {
    return FullScreenOffer::desktop;
  }
  if (ewmhManagerRuns(display)) {
    const auto supported =
        itemsOf(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM, 4096);
    return holds(supported, XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False))
               ? FullScreenOffer::desktop
               : FullScreenOffer::none;
  }
  return anyManagerRuns(display) ? FullScreenOffer::none : FullScreenOffer::noManager;
}

bool inDesktopFullScreen(SDL_Window* window) {
  Display* display = nullptr;
  Window xWindow = None;
  if (!xWindowOf(window, display, xWindow)) {
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  }
  bool full = false;
  withoutErrors(display, ignoreError, [&] {
    full = holds(itemsOf(display, xWindow, "_NET_WM_STATE", XA_ATOM, 64),
                 XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  });
  return full;
}

void leaveDesktopFullScreen(SDL_Window* window) {
  Display* display = nullptr;
  Window xWindow = None;
  if (!xWindowOf(window, display, xWindow)) {
    SDL_SetWindowFullscreen(window, 0);
    return;
  }
  // As a pager asks (EWMH): remove the state, from a normal application.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xWindow;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 0;
  event.xclient.data.l[1] =
      static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[3] = 1;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

#else

FullScreenOffer fullScreenOffer(SDL_Window*) {
  return FullScreenOffer::desktop;
}

bool inDesktopFullScreen(SDL_Window* window) {
  return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void leaveDesktopFullScreen(SDL_Window* window) {
  SDL_SetWindowFullscreen(window, 0);
}

#endif

}  // namespace rollwisp::sdl
