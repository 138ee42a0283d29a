// Time from starting a program to its first frame on the screen, seen from outside as a person
// would see it: the program's window shows the scene's textured floor. The same for any
// program, so ours and the peer are measured alike:
//   rollwisp_first_frame [--phases] PROGRAM [ARGUMENTS...]
// prints "first frame: N ms", then ends the program. The frame counts as shown once a quarter of
// the pixels of three rows (5, 6 and 7 eighths down the window) are colourful: the floor is, an
// empty window or the server's background is not, and the dark seams of the floor's tiles, which
// one row can run along, are too few in three. With --phases the program is one built to time its
// start-up (ROLLWISP_STARTUP_PHASES): its report, read from its standard error, follows the line,
// and the program is ended only once the report is complete.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto deadline = std::chrono::seconds(60);
constexpr auto pollInterval = std::chrono::microseconds(500);
constexpr int colourfulChroma = 24;
constexpr char reportEnd[] = "end of start-up phases\n";

// Colourful pixels in one row of the window.
int colourfulPixels(Display* display, Window window, int width, int y) {
  XImage* row =
      XGetImage(display, window, 0, y, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
  if (row == nullptr) {
    return 0;
  }
  int colourful = 0;
  for (int x = 0; x < width; ++x) {
    const unsigned long pixel = XGetPixel(row, x, 0);
    const int r = static_cast<int>((pixel >> 16) & 0xFF);
    const int g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    colourful += std::max({r, g, b}) - std::min({r, g, b}) > colourfulChroma;
  }
  XDestroyImage(row);
  return colourful;
}

bool shows(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 ||
      attributes.map_state != IsViewable || attributes.width < 4 || attributes.height < 4) {
    return false;
  }
  int colourful = 0;
  for (const int eighths : {5, 6, 7}) {
    colourful +=
        colourfulPixels(display, window, attributes.width, attributes.height * eighths / 8);
  }
  return colourful * 4 >= 3 * attributes.width;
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

// Appends what the pipe holds to text, waiting at most timeoutMs for it; false at its end.
bool readAvailable(int pipe, std::string& text, int timeoutMs) {
  pollfd ready{pipe, POLLIN, 0};
  if (poll(&ready, 1, timeoutMs) <= 0) {
    return true;
  }
  char buffer[4096];
  const ssize_t got = read(pipe, buffer, sizeof(buffer));
  if (got <= 0) {
    return false;
  }
  text.append(buffer, static_cast<std::size_t>(got));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool phases = argc > 1 && std::strcmp(argv[1], "--phases") == 0;
  if (phases) {
    --argc;
    ++argv;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: rollwisp_first_frame [--phases] PROGRAM [ARGUMENTS...]\n");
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

  // The report comes through a pipe, read as it comes so that the program never waits on it.
  int reportPipe[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (phases) {
    if (pipe2(reportPipe, O_CLOEXEC) != 0) {
      std::fprintf(stderr, "cannot make a pipe\n");
      return 1;
    }
    posix_spawn_file_actions_adddup2(&actions, reportPipe[1], STDERR_FILENO);
  }
  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[1], &actions, nullptr, argv + 1, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (phases) {
    close(reportPipe[1]);
  }
  if (spawned != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[1]);
    return 1;
  }
  std::string report;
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
    if (phases) {
      readAvailable(reportPipe[0], report, 0);
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "%s ended before its first frame\n%s", argv[1], report.c_str());
      XCloseDisplay(display);
      return 1;
    }
    std::this_thread::sleep_for(pollInterval);
  }
  if (result != 0) {
    std::fprintf(stderr, "no frame from %s within %lld s\n", argv[1],
                 static_cast<long long>(deadline.count()));
  }
  if (phases && result == 0) {
    // The program reports right after its first frame; a program that ends first has none.
    while (report.find(reportEnd) == std::string::npos && Clock::now() - start < deadline &&
           readAvailable(reportPipe[0], report, 100)) {
    }
    const std::size_t begin = report.find("start-up phases (ms):\n");
    const std::size_t end = report.find(reportEnd);
    if (begin == std::string::npos || end == std::string::npos) {
      std::fprintf(stderr, "no start-up phases from %s: is it built with them?\n", argv[1]);
      result = 1;
    } else {
      std::fputs(report.substr(begin, end + std::strlen(reportEnd) - begin).c_str(), stdout);
    }
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  return result;
}
