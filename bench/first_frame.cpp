// Time from starting a program to its first frame on the screen, seen from outside as a person
// would see it: the program's window shows the scene's textured floor. The same for any
// program, so ours and the peer are measured alike:
//   rollwisp_first_frame PROGRAM [ARGUMENTS...]
// prints "first frame: N ms", then ends the program. The frame counts as shown once a quarter of
// a row three quarters down the window is colourful: the floor is, an empty window or the
// server's background is not.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto deadline = std::chrono::seconds(60);
constexpr auto pollInterval = std::chrono::microseconds(500);
constexpr int colourfulChroma = 24;

bool shows(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 ||
      attributes.map_state != IsViewable || attributes.width < 4 || attributes.height < 4) {
    return false;
  }
  XImage* row = XGetImage(display, window, 0, attributes.height * 3 / 4,
                          static_cast<unsigned>(attributes.width), 1, AllPlanes, ZPixmap);
  if (row == nullptr) {
    return false;
  }
  int colourful = 0;
  for (int x = 0; x < attributes.width; ++x) {
    const unsigned long pixel = XGetPixel(row, x, 0);
    const int r = static_cast<int>((pixel >> 16) & 0xFF);
    const int g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    colourful += std::max({r, g, b}) - std::min({r, g, b}) > colourfulChroma;
  }
  XDestroyImage(row);
  return colourful * 4 >= attributes.width;
}

// Any window of the program: the top-level windows mapped since it started.
std::vector<Window> newWindows(Display* display) {
  std::vector<Window> windows;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify) {
      windows.push_back(event.xmap.window);
    }
  }
  return windows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: rollwisp_first_frame PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  // Errors from windows that vanish while they are read are not the measurement's.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[1]);
    return 1;
  }
  std::vector<Window> windows;
  int result = 1;
  while (Clock::now() - start < deadline) {
    const std::vector<Window> mapped = newWindows(display);
    windows.insert(windows.end(), mapped.begin(), mapped.end());
    if (std::any_of(windows.begin(), windows.end(),
                    [display](Window window) { return shows(display, window); })) {
      const double milliseconds =
          std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      std::printf("first frame: %.0f ms\n", milliseconds);
      result = 0;
      break;
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "%s ended before its first frame\n", argv[1]);
      XCloseDisplay(display);
      return 1;
    }
    std::this_thread::sleep_for(pollInterval);
  }
  if (result != 0) {
    std::fprintf(stderr, "no frame from %s within %lld s\n", argv[1],
                 static_cast<long long>(deadline.count()));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  return result;
}
