#include "x11_desktop.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#endif

namespace rollwisp::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

Display* xDisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  return info.info.x11.display;
}

int dropError(Display*, XErrorEvent*) {
  return 0;
}

// Only numbers: a handler may not make requests, which naming an extension's error can take.
int reportError(Display*, XErrorEvent* error) {
  std::fprintf(stderr, "Rollwisp: X error %d on request %d.%d ignored\n", error->error_code,
               error->request_code, error->minor_code);
  return 0;
}

}  // namespace

std::vector<MonitorInfo> xMonitors(SDL_Window* window) {
  std::vector<MonitorInfo> monitors;
  Display* display = xDisplayOf(window);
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
    // The primary first, as the first display is where a window opens by default.
    monitors.insert(m.primary ? monitors.begin() : monitors.end(), info);
  }
  if (found != nullptr) {
    XRRFreeMonitors(found);
  }
  return monitors;
}

std::optional<int> xftDpi(SDL_Window* window) {
  Display* display = xDisplayOf(window);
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
      const double dpi = std::strtod(entry.c_str() + sizeof(name) - 1, nullptr);
      if (dpi > 0.0 && dpi < 10000.0) {
        return static_cast<int>(dpi + 0.5);
      }
      return std::nullopt;
    }
    if (end == nullptr) {
      break;
    }
    line = end + 1;
  }
  return std::nullopt;
}

void requestInputFocus(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    SDL_SetWindowInputFocus(window);
    return;
  }
  Display* display = info.info.x11.display;
  XSync(display, False);
  const auto previousHandler = XSetErrorHandler(dropError);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) != 0 &&
      attributes.map_state == IsViewable) {
    XSetInputFocus(display, info.info.x11.window, RevertToParent, CurrentTime);
  }
  XSync(display, False);
  XSetErrorHandler(previousHandler);
}

void keepXErrorsFromEndingTheProgram() {
  XSetErrorHandler(reportError);
}

#else

std::vector<MonitorInfo> xMonitors(SDL_Window*) {
  return {};
}

std::optional<int> xftDpi(SDL_Window*) {
  return std::nullopt;
}

void requestInputFocus(SDL_Window* window) {
  SDL_SetWindowInputFocus(window);
}

void keepXErrorsFromEndingTheProgram() {}

#endif

}  // namespace rollwisp::sdl
