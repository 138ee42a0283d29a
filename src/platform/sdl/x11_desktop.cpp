#include "x11_desktop.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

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

}  // namespace

bool windowManagerRuns(SDL_Window* window) {
  const XWindowOf x(window);
  if (x.display == nullptr) {
    return true;
  }
  const Atom check = XInternAtom(x.display, "_NET_SUPPORTING_WM_CHECK", False);
  const DroppedErrors dropped(x.display);
  // The manager names a window of its own on the root, and that window names itself: a stale
  // property on the root alone does not count.
  const Window named = supportingWindow(x.display, DefaultRootWindow(x.display), check);
  return named != None && supportingWindow(x.display, named, check) == named;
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
  if (resources == nullptr) {
    return std::nullopt;
  }
  // One resource per line, "name:<spaces or tabs>value".
  constexpr char name[] = "Xft.dpi:";
  for (const char* line = resources; *line != '\0';) {
    const char* end = std::strchr(line, '\n');
    const std::string entry(line, end != nullptr ? end : line + std::strlen(line));
    if (entry.rfind(name, 0) == 0) {
      const std::size_t value = entry.find_first_not_of(" \t", sizeof(name) - 1);
      return value != std::string::npos ? entry.substr(value) : std::string();
    }
    if (end == nullptr) {
      break;
    }
    line = end + 1;
  }
  return std::nullopt;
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

#else

bool windowManagerRuns(SDL_Window*) {
  return true;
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

#endif

}  // namespace rollwisp::sdl
