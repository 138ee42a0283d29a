// Time from starting a program to its error box on the screen, seen from outside as a person
// would see it: a mapped top-level window titled "Error". For content the program refuses, this
// is how long the refusal takes, whatever part of start-up it is spent in:
//   rollwisp_error_box_time PROGRAM [ARGUMENTS...]
// prints "error box: N ms", then kills the program (its box goes with it).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto deadline = std::chrono::seconds(60);
constexpr auto pollInterval = std::chrono::microseconds(500);
constexpr char boxTitle[] = "Error";

bool titled(Display* display, Window window, const std::string& title) {
  XTextProperty name;
  // The name may be a UTF-8 string, which XFetchName does not return.
  if (XGetWMName(display, window, &name) == 0) {
    return false;
  }
  const bool same = name.value != nullptr &&
                    title == std::string(reinterpret_cast<const char*>(name.value), name.nitems);
  XFree(name.value);
  return same;
}

// A viewable window with the title among the root's children or theirs (a window manager's frame
// holds the program's window).
bool boxShown(Display* display, Window parent, int depth) {
  Window root = 0;
  Window parentOfParent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0) {
    return false;
  }
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
        attributes.map_state != IsViewable) {
      continue;
    }
    found = titled(display, children[i], boxTitle) ||
            (depth > 0 && boxShown(display, children[i], depth - 1));
  }
  if (children != nullptr) {
    XFree(children);
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: rollwisp_error_box_time PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  // Errors from windows that vanish while they are read are not the measurement's.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[1]);
    return 1;
  }
  int result = 1;
  while (Clock::now() - start < deadline) {
    if (boxShown(display, DefaultRootWindow(display), 1)) {
      const double milliseconds =
          std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      std::printf("error box: %.0f ms\n", milliseconds);
      result = 0;
      break;
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "%s ended without an error box\n", argv[1]);
      XCloseDisplay(display);
      return 1;
    }
    std::this_thread::sleep_for(pollInterval);
  }
  if (result != 0) {
    std::fprintf(stderr, "no error box from %s within %lld s\n", argv[1],
                 static_cast<long long>(deadline.count()));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  return result;
}
