/*
 * Stands in for a desktop with one screen, one monitor and at most one window, whose whole state
 * is record_. Calls that show, size or close the window update the record and go through send,
 * which runs the window's procedure before the call returns. Standard input is the only outside
 * source of events: listen watches it from peekMessage and the two waits, and posts a close
 * message when it ends. Posted messages wait in posted_ until the caller peeks and dispatches
 * them. A class must be known to classes_ before createWindow can use its procedure.
 */
#include "null_window_system.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "win32_shape/win32_values.hpp"

namespace rollwisp::null {

namespace {

// 96 dots per inch is what Windows reports at 100% scaling.
constexpr std::int32_t screenDpi = 96;
// Not null, because a null monitor handle is the answer for an unknown window.
const MonitorHandle onlyMonitor = reinterpret_cast<MonitorHandle>(std::uintptr_t{1});
// The handle of the one window; any distinct, non-empty value does.
const WindowHandle onlyWindow = reinterpret_cast<WindowHandle>(std::uintptr_t{1});

}  // namespace

NullWindowSystem::NullWindowSystem(win32_shape::KeyLatch& keys, std::int32_t screenWidth,
                                   std::int32_t screenHeight)
    : keys_(keys), screenWidth_(screenWidth), screenHeight_(screenHeight) {}

// Fails with null for an unknown class. The created flag stays set after destruction, so no
// further window can be made in this object even once the first is gone.
WindowHandle NullWindowSystem::createWindow(std::uint32_t exStyle, const char* className,
                                            const char*, std::uint32_t style, std::int32_t x,
                                            std::int32_t y, std::int32_t width, std::int32_t height,
                                            InstanceHandle) {
  const WindowClass* windowClass = classes_.find(className);
  // One window, as the shell needs no more; a second stays unmade.
  if (windowClass == nullptr || record_.created) {
    return nullptr;
  }
  // Set before sendSize, since send drops messages while the window is not created. The procedure
  // thus already runs inside this call, before the caller has the handle.
  record_.created = true;
  record_.procedure = windowClass->procedure;
  record_.styles = win32_shape::WindowStyles{style, exStyle};
  // A negative size counts as 0: x = 10 with width = -5 gives left and right both 10, an empty
  // client area.
  record_.client = Rect{x, y, x + std::max(0, width), y + std::max(0, height)};
  // Creation reports the first client size to the procedure, as CreateWindowExA does.
  sendSize();
  return onlyWindow;
}

std::int32_t NullWindowSystem::systemMetric(std::int32_t index) {
  switch (index) {
    case metricScreenWidth:
      return screenWidth_;
    case metricScreenHeight:
      return screenHeight_;
    // Metrics other than the screen size are answered with 0.
    default:
      return 0;
  }
}

MonitorHandle NullWindowSystem::monitorFromWindow(WindowHandle window, std::uint32_t) {
  return find(window) != nullptr ? onlyMonitor : nullptr;
}

bool NullWindowSystem::monitorInfo(MonitorHandle monitor, MonitorInfo& info) {
  if (monitor != onlyMonitor) {
    return false;
  }
  info.monitor = Rect{0, 0, screenWidth_, screenHeight_};
  // Nothing such as a taskbar takes room here, so the work area is the whole screen.
  info.work = info.monitor;
  info.flags = monitorInfoPrimary;
  return true;
}

// Leaves the rectangle as it is: with no frame, the client area wanted is already the outer one.
bool NullWindowSystem::adjustWindowRect(Rect&, std::uint32_t, bool, std::uint32_t) {
  return true;
}

bool NullWindowSystem::moveWindow(WindowHandle window, std::int32_t x, std::int32_t y,
                                  std::int32_t width, std::int32_t height, bool) {
  if (find(window) == nullptr) {
    return false;
  }
  // Takes a width and height, while the record keeps edges: x = 10 and width = 640 give right =
  // 650. placeClient evens out negative sizes.
  placeClient(Rect{x, y, x + width, y + height});
  return true;
}

bool NullWindowSystem::clientRect(WindowHandle window, Rect& rect) {
  const WindowRecord* record = find(window);
  if (record == nullptr) {
    return false;
  }
  // Client coordinates start at 0, 0, so only the size is left: edges 100 and 740 give a width of
  // 640. windowRect gives the same area in screen coordinates.
  rect = Rect{0, 0, record->client.right - record->client.left,
              record->client.bottom - record->client.top};
  return true;
}

bool NullWindowSystem::windowRect(WindowHandle window, Rect& rect) {
  const WindowRecord* record = find(window);
  if (record == nullptr) {
    return false;
  }
  rect = record->client;
  return true;
}

// Returns whether the window was shown before the call, not whether the call worked. The
// activation message goes out only on a change, so showing a window that is already active sends
// nothing.
bool NullWindowSystem::showWindow(WindowHandle window, std::int32_t command) {
  WindowRecord* record = find(window);
  if (record == nullptr) {
    return false;
  }
  const bool wasShown = record->shown;
  record->shown = command != win32_shape::showHide && command != showMinimize;
  // Nobody else is on this desktop: a shown window is the active one, and a window that goes out
  // of sight is not.
  if (record->shown && !record->active) {
    // The flag changes before the message goes out, so a procedure that asks for focusedWindow
    // gets the new state.
    record->active = true;
    send(messageActivate, activeActive, 0);
  } else if (!record->shown && record->active) {
    record->active = false;
    keys_.focusLost();
    send(messageActivate, command == showMinimize ? win32_shape::activeMinimised : activeInactive,
         0);
  }
  return wasShown;
}

bool NullWindowSystem::updateWindow(WindowHandle window) {
  const WindowRecord* record = find(window);
  if (record == nullptr) {
    return false;
  }
  // A window just shown has all of itself to paint, and UpdateWindow sends that paint at once.
  if (record->shown) {
    // Sent on each call while the window is shown, as no record is kept of what has been painted.
    send(messagePaint, 0, 0);
  }
  return true;
}

std::int32_t NullWindowSystem::getWindowLong(WindowHandle window, std::int32_t index) {
  const WindowRecord* record = find(window);
  return record != nullptr ? record->styles.get(index) : 0;
}

std::int32_t NullWindowSystem::setWindowLong(WindowHandle window, std::int32_t index,
                                             std::int32_t value) {
  WindowRecord* record = find(window);
  return record != nullptr ? record->styles.set(index, value) : 0;
}

bool NullWindowSystem::setWindowPos(WindowHandle window, WindowHandle, std::int32_t x,
                                    std::int32_t y, std::int32_t width, std::int32_t height,
                                    std::uint32_t flags) {
  WindowRecord* record = find(window);
  if (record == nullptr) {
    return false;
  }
  // Works on a copy, so that a move and a resize together reach placeClient as one change and
  // cause at most one size message.
  Rect client = record->client;
  if ((flags & positionNoMove) == 0) {
    // Keeps the size while moving: edges 100 to 740 moved to x = 0 become 0 to 640. It comes
    // before the resize, which counts from the new left and top.
    client = Rect{x, y, x + client.right - client.left, y + client.bottom - client.top};
  }
  if ((flags & positionNoSize) == 0) {
    client.right = client.left + width;
    client.bottom = client.top + height;
  }
  placeClient(client);
  if ((flags & positionShowWindow) != 0) {
    showWindow(window, showNormal);
  }
  return true;
}

bool NullWindowSystem::peekMessage(WindowMessage& message) {
  // A time of 0 looks at standard input without waiting, so that its end is noticed even by a loop
  // that never waits. Posted messages go out before a quit.
  listen(0);
  return posted_.takePosted(message) || posted_.takeQuit(message);
}

std::intptr_t NullWindowSystem::dispatchMessage(const WindowMessage& message) {
  return find(message.window) != nullptr ? send(message.message, message.wParam, message.lParam)
                                         : 0;
}

bool NullWindowSystem::waitMessage() {
  // Typed input wakes listen without posting anything, hence the loop. Once input has ended the
  // wait returns at once, even with nothing pending, because no further event can come from there.
  while (!posted_.pending() && !inputEnded_) {
    listen(-1);
  }
  return true;
}

std::uint32_t NullWindowSystem::waitMessageTimeout(std::uint32_t milliseconds) {
  if (!posted_.pending() && !inputEnded_) {
    // poll takes a signed int and reads a negative one as no limit, so times above 0x7FFFFFFF are
    // cut to that.
    listen(static_cast<int>(std::min<std::uint32_t>(milliseconds, 0x7FFFFFFF)));
  }
  return posted_.pending() ? waitObject0 : waitTimeout;
}

std::intptr_t NullWindowSystem::defaultWindowProcedure(WindowHandle window, std::uint32_t message,
                                                       std::uintptr_t, std::intptr_t) {
  // Closing becomes destruction only here, so a procedure that keeps the close message to itself
  // keeps its window. Other messages have no default effect.
  if (message == messageClose && find(window) != nullptr) {
    destroyWindow();
  }
  return 0;
}

// Nobody can press a button here, so the text goes to standard error and the answer is OK at once.
std::int32_t NullWindowSystem::messageBox(WindowHandle, const char* text, const char* caption,
                                          std::uint32_t) {
  std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "Error",
               text != nullptr ? text : "");
  std::fflush(stderr);
  return win32_shape::messageBoxOk;
}

// Nothing here needs the thread on one processor, so the process stays where it runs.
bool NullWindowSystem::processAffinityMask(std::uintptr_t&, std::uintptr_t&) {
  return false;
}

void NullWindowSystem::setThreadAffinityMask(std::uintptr_t) {}

std::int32_t NullWindowSystem::screenDpiY() {
  return screenDpi;
}

// Repeats the test of find, which cannot be called from a const method.
WindowHandle NullWindowSystem::focusedWindow() const {
  return record_.created && !record_.destroyed && record_.active ? onlyWindow : nullptr;
}

NullWindowSystem::WindowRecord* NullWindowSystem::find(WindowHandle window) {
  return window == onlyWindow && record_.created && !record_.destroyed ? &record_ : nullptr;
}

void NullWindowSystem::placeClient(const Rect& client) {
  const Rect before = record_.client;
  // Stored before the size message, so a procedure that asks for clientRect sees the new size. A
  // right edge left of the left one is moved onto it. A pure move, say 640 by 480 from 0, 0 to 10,
  // 10, sends nothing.
  record_.client = Rect{client.left, client.top, std::max(client.left, client.right),
                        std::max(client.top, client.bottom)};
  if (record_.client.right - record_.client.left != before.right - before.left ||
      record_.client.bottom - record_.client.top != before.bottom - before.top) {
    sendSize();
  }
}

void NullWindowSystem::sendSize() {
  send(messageSize, 0,
       win32_shape::sizeParameter(record_.client.right - record_.client.left,
                                  record_.client.bottom - record_.client.top));
}

// The one way to the procedure. Before creation and after destruction it answers 0 without calling
// it.
std::intptr_t NullWindowSystem::send(std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
  if (!record_.created || record_.destroyed) {
    return 0;
  }
  return record_.procedure(onlyWindow, message, wParam, lParam);
}

void NullWindowSystem::destroyWindow() {
  // The destroy message must go first: once destroyed is set, send would drop it and find would no
  // longer know the window.
  send(messageDestroy, 0, 0);
  record_.destroyed = true;
  posted_.dropFor(onlyWindow);
}

void NullWindowSystem::listen(int milliseconds) {
  if (inputEnded_) {
    return;
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  // A timeout and a failed or interrupted poll are treated alike: nothing is known to have ended,
  // and a later call looks again.
  if (poll(&input, 1, milliseconds) <= 0) {
    return;
  }
  // What is typed is not read as keys here; only the end of it counts.
  char discarded[256];
  // A closed pipe may still hold data, so the end counts only when read returns 0 or fails. With
  // 600 bytes left, three calls take 256, 256 and 88, and the fourth finds the end. An error
  // without data or hang-up counts as the end without a read.
  const bool ended = (input.revents & (POLLIN | POLLHUP)) == 0
                         ? (input.revents & (POLLERR | POLLNVAL)) != 0
                         : read(STDIN_FILENO, discarded, sizeof discarded) <= 0;
  if (!ended) {
    return;
  }
  // Set first and never cleared, so the close message is posted at most once.
  inputEnded_ = true;
  if (record_.created && !record_.destroyed) {
    posted_.post(WindowMessage{onlyWindow, messageClose, 0, 0});
  }
}

}  // namespace rollwisp::null
