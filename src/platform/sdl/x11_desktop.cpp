#include "x11_desktop.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#endif

namespace rollwisp::sdl {

bool onX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

std::optional<std::string> xftDpiSettingIn(std::string_view resources) {
  constexpr std::string_view name = "Xft.dpi:";
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    if (line.starts_with(name)) {
      const std::size_t value = line.find_first_not_of(" \t", name.size());
      return value != std::string_view::npos ? std::string(line.substr(value)) : std::string();
    }
    if (end == std::string_view::npos) {
      break;
    }
    resources.remove_prefix(end + 1);
  }
  return std::nullopt;
}

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The X display and window that SDL made the window on; no display when it is not on X.
struct XWindowOf {
  explicit XWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
        info.subsystem == SDL_SYSWM_X11) {
      display = info.info.x11.display;
      handle = info.info.x11.window;
    }
  }

  Display* display = nullptr;
  Window handle = None;
};

// While it lives, an X error of a request made in its time is dropped instead of ending the
// program through Xlib's default handler: a window that the window manager has not mapped yet,
// or a check window left behind by one that has ended, is gone or not ready, and that is all.
class DroppedErrors {
 public:
  explicit DroppedErrors(Display* display) : display_(display) {
    // What went wrong before is not to be dropped with the rest.
    XSync(display_, False);
    previous_ = XSetErrorHandler(drop);
  }
  ~DroppedErrors() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  DroppedErrors(const DroppedErrors&) = delete;
  DroppedErrors& operator=(const DroppedErrors&) = delete;

 private:
  static int drop(Display*, XErrorEvent*) { return 0; }

  Display* display_;
  XErrorHandler previous_ = nullptr;
};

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

bool holdsAtom(const std::vector<unsigned long>& items, Display* display, const char* name) {
  const Atom atom = XInternAtom(display, name, False);
  return std::find(items.begin(), items.end(), atom) != items.end();
}

bool ewmhManagerRuns(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const DroppedErrors dropped(display);
  // The manager names a window of its own on the root, and that window names itself: a stale
  // property on the root alone does not count.
  const Window named = supportingWindow(display, DefaultRootWindow(display), check);
  return named != None && supportingWindow(display, named, check) == named;
}

bool accessRefused = false;

int noteAccessRefused(Display*, XErrorEvent* error) {
  accessRefused = accessRefused || error->error_code == BadAccess;
  return 0;
}

// Any window manager, EWMH or not, holds the redirection of the root's children: asking for it
// is refused while one runs. Granted, it is given back at once.
bool anyManagerRuns(Display* display) {
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, root, &attributes) == 0) {
    return false;
  }
  XSync(display, False);
  accessRefused = false;
  const XErrorHandler previous = XSetErrorHandler(noteAccessRefused);
  XSelectInput(display, root, attributes.your_event_mask | SubstructureRedirectMask);
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!accessRefused) {
    XSelectInput(display, root, attributes.your_event_mask);
    XSync(display, False);
  }
  return accessRefused;
}

// Only numbers: a handler may not make requests, which naming an extension's error can take.
int reportError(Display*, XErrorEvent* error) {
  std::fprintf(stderr, "Rollwisp: X error %d on request %d.%d ignored\n", error->error_code,
               error->request_code, error->minor_code);
  return 0;
}

}  // namespace

FullScreenOffer fullScreenOffer(SDL_Window* window) {
  const XWindowOf x(window);
  if (x.display == nullptr) {
    return FullScreenOffer::desktop;
  }
  if (ewmhManagerRuns(x.display)) {
    const DroppedErrors dropped(x.display);
    const auto supported =
        itemsOf(x.display, DefaultRootWindow(x.display), "_NET_SUPPORTED", XA_ATOM, 4096);
    return holdsAtom(supported, x.display, "_NET_WM_STATE_FULLSCREEN") ? FullScreenOffer::desktop
                                                                       : FullScreenOffer::none;
  }
  return anyManagerRuns(x.display) ? FullScreenOffer::none : FullScreenOffer::noManager;
}

bool inDesktopFullScreen(SDL_Window* window) {
  const XWindowOf x(window);
  if (x.display == nullptr) {
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  }
  const DroppedErrors dropped(x.display);
  return holdsAtom(itemsOf(x.display, x.handle, "_NET_WM_STATE", XA_ATOM, 64), x.display,
                   "_NET_WM_STATE_FULLSCREEN");
}

std::optional<std::pair<std::int32_t, std::int32_t>> xWindowSize(SDL_Window* window) {
  const XWindowOf x(window);
  if (x.display == nullptr) {
    return std::nullopt;
  }
  const DroppedErrors dropped(x.display);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x.display, x.handle, &attributes) == 0) {
    return std::nullopt;
  }
  return std::pair{attributes.width, attributes.height};
}

void leaveDesktopFullScreen(SDL_Window* window) {
  const XWindowOf x(window);
  if (x.display == nullptr) {
    SDL_SetWindowFullscreen(window, 0);
    return;
  }
  // As a pager asks (EWMH): remove the state, from a normal application.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = x.handle;
  event.xclient.message_type = XInternAtom(x.display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 0;
  event.xclient.data.l[1] =
      static_cast<long>(XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[3] = 1;
  XSendEvent(x.display, DefaultRootWindow(x.display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(x.display);
}

std::vector<MonitorInfo> xMonitors(SDL_Window* window) {
  std::vector<MonitorInfo> monitors;
  Display* display = XWindowOf(window).display;
  int major = 0;
  int minor = 0;
  if (display == nullptr || !XRRQueryVersion(display, &major, &minor) ||
      major * 100 + minor < 105) {
    return monitors;
  }
  int count = 0;
  XRRMonitorInfo* found = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = found[i];
    MonitorInfo info;
    info.monitor = Rect{m.x, m.y, m.x + m.width, m.y + m.height};
    info.work = info.monitor;
    info.flags = m.primary ? monitorInfoPrimary : 0;
    monitors.push_back(info);
  }
  if (found != nullptr) {
    XRRFreeMonitors(found);
  }
  return monitors;
}

std::optional<std::string> xftDpiSetting(SDL_Window* window) {
  Display* display = XWindowOf(window).display;
  const char* resources = display != nullptr ? XResourceManagerString(display) : nullptr;
  return resources != nullptr ? xftDpiSettingIn(resources) : std::nullopt;
}

void requestInputFocus(SDL_Window* window) {
  const XWindowOf x(window);
  if (x.display == nullptr) {
    SDL_SetWindowInputFocus(window);
    return;
  }
  const DroppedErrors dropped(x.display);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x.display, x.handle, &attributes) != 0 &&
      attributes.map_state == IsViewable) {
    XSetInputFocus(x.display, x.handle, RevertToParent, CurrentTime);
  }
}

void keepXErrorsFromEndingTheProgram() {
  XSetErrorHandler(reportError);
}

#else

FullScreenOffer fullScreenOffer(SDL_Window*) {
  return FullScreenOffer::desktop;
}

bool inDesktopFullScreen(SDL_Window* window) {
  return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

std::optional<std::pair<std::int32_t, std::int32_t>> xWindowSize(SDL_Window*) {
  return std::nullopt;
}

void leaveDesktopFullScreen(SDL_Window* window) {
  SDL_SetWindowFullscreen(window, 0);
}

std::vector<MonitorInfo> xMonitors(SDL_Window*) {
  return {};
}

std::optional<std::string> xftDpiSetting(SDL_Window*) {
  return std::nullopt;
}

void requestInputFocus(SDL_Window* window) {
  SDL_SetWindowInputFocus(window);
}

void keepXErrorsFromEndingTheProgram() {}

#endif

}  // namespace rollwisp::sdl
