/*
 * Simulates a window and its message queue in memory. Calls that change the window's geometry
 * alter a stored outer rectangle, and updateClient derives the client size from it and sends a
 * size message when that size changes. Sent messages go through send straight into the registered
 * procedure before the call returns, while posted ones wait in the queue until peekMessage takes
 * them out and dispatchMessage delivers them. The class has to be registered before the window is
 * created, or the creation's size message goes to the default procedure. Many calls are also
 * logged for tests to read, and hooks let a test act in the middle of a wait or a message box.
 */
#include "fakes/fake_window_system.hpp"

#include <algorithm>

namespace rollwisp {

namespace {

// WS_CAPTION: a window with it has a frame around its client area.
constexpr std::uint32_t styleCaption = 0x00C00000u;

// The loop waits with nothing queued and nothing that could ever arrive: end it with this code
// so that the test fails instead of hanging.
constexpr std::int32_t stuckExitCode = 99;

}  // namespace

// Height goes in the upper 16 bits and width in the lower 16: 800 by 600 gives 0x02580320. The
// mask on the width keeps a negative or oversized one from spilling into the height.
std::intptr_t FakeWindowSystem::packSize(std::int32_t width, std::int32_t height) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(height) << 16) |
                                    (static_cast<std::uint32_t>(width) & 0xFFFFu));
}

std::uint16_t FakeWindowSystem::registerClass(const WindowClass& windowClass) {
  registeredClasses.push_back(windowClass);
  // A zero atom stands for a failed registration: the attempt is still logged, but the earlier
  // procedure, if there was one, stays in place.
  if (classAtom != 0) {
    procedure_ = windowClass.procedure;
  }
  return classAtom;
}

bool FakeWindowSystem::unregisterClass(const char* className, InstanceHandle) {
  unregisteredClasses.push_back(className);
  if (onUnregister) {
    onUnregister();
  }
  return true;
}

WindowHandle FakeWindowSystem::createWindow(std::uint32_t exStyle, const char* className,
                                            const char* title, std::uint32_t style, std::int32_t x,
                                            std::int32_t y, std::int32_t width, std::int32_t height,
                                            InstanceHandle instance) {
  creations.push_back(Creation{exStyle, className, title, style, x, y, width, height, instance});
  // A failed creation is logged too, but leaves the styles, the rectangle and the procedure's
  // messages untouched.
  if (!createSucceeds) {
    return nullptr;
  }
  exists = true;
  windowLongs[windowLongStyle] = static_cast<std::int32_t>(style);
  windowLongs[windowLongExStyle] = static_cast<std::int32_t>(exStyle);
  outer = Rect{x, y, x + width, y + height};
  // Win32 already sends a size message from inside the creation.
  clientW = -1;
  // The styles and the outer rectangle must be stored by now, since the client size depends on
  // both. A width of -1 can never equal a computed one, which is clamped to 0 or more, so even an
  // empty client area gets its size message.
  updateClient();
  return window;
}

std::int32_t FakeWindowSystem::systemMetric(std::int32_t index) {
  if (index == metricScreenWidth) {
    return screenWidth;
  }
  if (index == metricScreenHeight) {
    return screenHeight;
  }
  return 0;
}

std::vector<Rect> FakeWindowSystem::monitorRects() const {
  // With no monitors listed there is one, at the origin and as large as the screen metrics say.
  return monitors.empty() ? std::vector<Rect>{Rect{0, 0, screenWidth, screenHeight}} : monitors;
}

MonitorHandle FakeWindowSystem::monitorFromWindow(WindowHandle, std::uint32_t flags) {
  const std::vector<Rect> rects = monitorRects();
  // The monitor with the largest share of the window, then by the flags.
  std::size_t best = rects.size();
  std::int64_t bestArea = 0;
  std::int64_t nearest = -1;
  std::size_t nearestIndex = 0;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const Rect& m = rects[i];
    // The subtraction is done in 64 bits, and a negative result means a gap. Both sides are tested
    // for being positive because two negative ones would multiply to a positive area.
    const std::int64_t width =
        std::int64_t{std::min(m.right, outer.right)} - std::max(m.left, outer.left);
    const std::int64_t height =
        std::int64_t{std::min(m.bottom, outer.bottom)} - std::max(m.top, outer.top);
    // The strict comparison gives a tie to the monitor listed first.
    if (width > 0 && height > 0 && width * height > bestArea) {
      bestArea = width * height;
      best = i;
    }
    // The gap along one axis, 0 where the two overlap: a monitor spanning 0 to 1920 and a window
    // starting at 2000 are 80 apart. Squared distances suffice, as they are only compared.
    const std::int64_t dx = std::max(
        {std::int64_t{m.left} - outer.right, std::int64_t{outer.left} - m.right, std::int64_t{0}});
    const std::int64_t dy = std::max(
        {std::int64_t{m.top} - outer.bottom, std::int64_t{outer.top} - m.bottom, std::int64_t{0}});
    if (nearest < 0 || dx * dx + dy * dy < nearest) {
      nearest = dx * dx + dy * dy;
      nearestIndex = i;
    }
  }
  // best still holds the count of monitors when none overlaps the window, and only then do the
  // flags decide.
  if (best == rects.size()) {
    if (flags == monitorDefaultToPrimary) {
      best = 0;
    } else if (flags == monitorDefaultToNearest) {
      best = nearestIndex;
    } else {
      return nullptr;
    }
  }
  // Handles are the index plus one, so that the first monitor's is not null; monitorInfo takes the
  // one off again.
  return reinterpret_cast<MonitorHandle>(static_cast<std::uintptr_t>(best + 1));
}

bool FakeWindowSystem::monitorInfo(MonitorHandle monitor, MonitorInfo& info) {
  const std::vector<Rect> rects = monitorRects();
  const auto index = reinterpret_cast<std::uintptr_t>(monitor);
  if (monitorInfoFails || index == 0 || index > rects.size()) {
    return false;
  }
  info.monitor = rects[index - 1];
  info.work = info.monitor;
  // The first monitor is the primary one, in agreement with the choice monitorFromWindow makes for
  // monitorDefaultToPrimary.
  info.flags = index == 1 ? monitorInfoPrimary : 0;
  return true;
}

bool FakeWindowSystem::adjustWindowRect(Rect& rect, std::uint32_t style, bool, std::uint32_t) {
  // The caption style is two bits and both must be set; 0x00800000 alone adds no frame.
  // updateClient subtracts the same frame under the same test, so a client size adjusted here
  // comes back unchanged.
  if ((style & styleCaption) == styleCaption) {
    rect.left -= frame.left;
    rect.top -= frame.top;
    rect.right += frame.right;
    rect.bottom += frame.bottom;
  }
  return true;
}

bool FakeWindowSystem::moveWindow(WindowHandle, std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height, bool repaint) {
  moves.push_back(Move{x, y, width, height, repaint});
  outer = Rect{x, y, x + width, y + height};
  // A move that keeps the size sends no message, because the client size stays equal.
  updateClient();
  return true;
}

bool FakeWindowSystem::clientRect(WindowHandle, Rect& rect) {
  rect = Rect{0, 0, clientW, clientH};
  return true;
}

bool FakeWindowSystem::windowRect(WindowHandle, Rect& rect) {
  rect = outer;
  return true;
}

bool FakeWindowSystem::showWindow(WindowHandle, std::int32_t command) {
  showCommands.push_back(command);
  visible = true;
  if (command == showMinimize) {
    if (!minimized) {
      minimized = true;
      clientW = 0;
      clientH = 0;
      // Sent by hand because updateClient does nothing while the window is minimized.
      send(messageSize, 1, packSize(0, 0));  // SIZE_MINIMIZED
    }
    if (active) {
      active = false;
      send(messageActivate, activeInactive, 0);
    }
    return true;
  }
  // The flag is cleared first, or updateClient would return early. The client size was 0 by 0, so
  // restoring a window with any client area sends its size.
  if (minimized) {
    minimized = false;
    updateClient();
  }
  if (!active) {
    active = true;
    send(messageActivate, activeActive, 0);
  }
  return true;
}

bool FakeWindowSystem::updateWindow(WindowHandle) {
  ++updates;
  // A window just shown has all of itself to paint, and UpdateWindow sends the paint at once.
  if (visible && !minimized) {
    send(messagePaint, 0, 0);
  }
  return true;
}

std::int32_t FakeWindowSystem::getWindowLong(WindowHandle, std::int32_t index) {
  return windowLongs[index];
}

std::int32_t FakeWindowSystem::setWindowLong(WindowHandle, std::int32_t index, std::int32_t value) {
  // A new style does not resize the client area here; the change shows at the next call that
  // reaches updateClient, such as setWindowPos.
  const std::int32_t previous = windowLongs[index];
  windowLongs[index] = value;
  return previous;
}

bool FakeWindowSystem::setWindowPos(WindowHandle, WindowHandle insertAfter, std::int32_t x,
                                    std::int32_t y, std::int32_t width, std::int32_t height,
                                    std::uint32_t flags) {
  positions.push_back(Position{insertAfter, x, y, width, height, flags});
  if (insertAfter == insertTopmost) {
    topmost = true;
  } else if (insertAfter == insertNoTopmost) {
    topmost = false;
  }
  if ((flags & positionNoMove) == 0) {
    const std::int32_t w = outer.right - outer.left;
    const std::int32_t h = outer.bottom - outer.top;
    outer = Rect{x, y, x + w, y + h};
  }
  // The size is applied to the corner as already moved, so one call can do both; with only a
  // resize the corner stays where it was.
  if ((flags & positionNoSize) == 0) {
    outer.right = outer.left + width;
    outer.bottom = outer.top + height;
  }
  if ((flags & positionShowWindow) != 0) {
    visible = true;
  }
  // The size message arrives before the call returns, frame changes included.
  updateClient();
  return true;
}

void FakeWindowSystem::enterFullScreen(WindowHandle target, const Rect& monitor) {
  fullScreenCalls.push_back(FullScreenCall{true, monitor, 0, 0, Rect{}});
  if (!desktopFullScreen) {
    WindowSystem::enterFullScreen(target, monitor);
    return;
  }
  // The windowed rectangle is saved before the monitor's replaces it, and the flag is set before
  // updateClient so that hasFrame reports no frame and the client area fills the monitor.
  desktopWindowed_ = outer;
  inDesktopFullScreen = true;
  outer = monitor;
  updateClient();
}

void FakeWindowSystem::leaveFullScreen(WindowHandle target, std::int32_t style,
                                       std::int32_t exStyle, const Rect& restored) {
  fullScreenCalls.push_back(FullScreenCall{false, Rect{}, style, exStyle, restored});
  if (!desktopFullScreen) {
    WindowSystem::leaveFullScreen(target, style, exStyle, restored);
    return;
  }
  inDesktopFullScreen = false;
  // Goes back to the rectangle saved on entry; the styles and rectangle passed in are only logged
  // on this path.
  outer = desktopWindowed_;
  updateClient();
}

bool FakeWindowSystem::peekMessage(WindowMessage& message) {
  if (queue.empty()) {
    return false;
  }
  message = queue.front();
  queue.pop_front();
  return true;
}

void FakeWindowSystem::translateMessage(const WindowMessage&) {
  ++translations;
}

std::intptr_t FakeWindowSystem::dispatchMessage(const WindowMessage& message) {
  return send(message.message, message.wParam, message.lParam);
}

bool FakeWindowSystem::waitMessage() {
  ++waits;
  if (onWait) {
    onWait();
  }
  // Checked after the hook, which may have queued something. Waits up to waitLimit are allowed;
  // the next one ends the loop even with messages queued.
  if (queue.empty() || waits > waitLimit) {
    postQuitMessage(stuckExitCode);
  }
  return true;
}

std::uint32_t FakeWindowSystem::waitMessageTimeout(std::uint32_t milliseconds) {
  timedWaits.push_back(milliseconds);
  if (onWait) {
    onWait();
  }
  // Time passes without a message; a loop that only ever waits like this is stuck.
  if (timedWaits.size() > static_cast<std::size_t>(waitLimit)) {
    postQuitMessage(stuckExitCode);
  }
  // An empty queue is a plain timeout here, not a stuck loop. Once the limit is passed, the quit
  // message just queued makes this report a message.
  return queue.empty() ? waitTimeout : waitObject0;
}

bool FakeWindowSystem::postMessage(WindowHandle target, std::uint32_t message,
                                   std::uintptr_t wParam, std::intptr_t lParam) {
  const WindowMessage posting{target, message, wParam, lParam};
  posted.push_back(posting);
  queue.push_back(posting);
  return true;
}

void FakeWindowSystem::postQuitMessage(std::int32_t exitCode) {
  // The quit message takes its turn in the queue, behind whatever was posted before it.
  queue.push_back(WindowMessage{nullptr, messageQuit, static_cast<std::uintptr_t>(exitCode), 0});
}

std::intptr_t FakeWindowSystem::defaultWindowProcedure(WindowHandle target, std::uint32_t message,
                                                       std::uintptr_t wParam,
                                                       std::intptr_t lParam) {
  defaulted.push_back(WindowMessage{target, message, wParam, lParam});
  if (message == messageClose && exists) {
    // Cleared before the destroy message goes out, so a second close, even one sent from inside
    // that message, destroys nothing again.
    exists = false;
    destroyed = true;
    send(messageDestroy, 0, 0);
  }
  return 0;
}

std::int32_t FakeWindowSystem::messageBox(WindowHandle owner, const char* text, const char* caption,
                                          std::uint32_t type) {
  messageBoxes.push_back(Box{owner, text, caption, type});
  if (onMessageBox) {
    onMessageBox();
  }
  return 1;  // IDOK
}

bool FakeWindowSystem::processAffinityMask(std::uintptr_t& processOut, std::uintptr_t& systemOut) {
  if (!affinityCallSucceeds) {
    return false;
  }
  processOut = processMask;
  systemOut = systemMask;
  return true;
}

void FakeWindowSystem::setThreadAffinityMask(std::uintptr_t mask) {
  threadMasks.push_back(mask);
}

std::uint32_t FakeWindowSystem::version() {
  return systemVersion;
}

std::int32_t FakeWindowSystem::screenDpiY() {
  return dpiY;
}

std::intptr_t FakeWindowSystem::send(std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
  const WindowMessage sending{window, message, wParam, lParam};
  // Logged before the procedure runs, so a message sent from within another one appears after it.
  delivered.push_back(sending);
  if (procedure_ == nullptr) {
    return defaultWindowProcedure(window, message, wParam, lParam);
  }
  return procedure_(window, message, wParam, lParam);
}

bool FakeWindowSystem::hasFrame() const {
  // Desktop full screen leaves the stored style alone, which may still have its caption, so this
  // test has to come first.
  if (inDesktopFullScreen) {
    return false;
  }
  const auto style = windowLongs.find(windowLongStyle);
  return style != windowLongs.end() &&
         (static_cast<std::uint32_t>(style->second) & styleCaption) == styleCaption;
}

void FakeWindowSystem::updateClient() {
  if (minimized) {
    return;
  }
  std::int32_t width = outer.right - outer.left;
  std::int32_t height = outer.bottom - outer.top;
  // With a frame of 8 left, 8 right, 30 top and 8 bottom, an outer size of 816 by 638 leaves 800
  // by 600.
  if (hasFrame()) {
    width -= frame.left + frame.right;
    height -= frame.top + frame.bottom;
  }
  width = width < 0 ? 0 : width;
  height = height < 0 ? 0 : height;
  // The new size is stored before the message is sent: the procedure can already read it through
  // clientRect, and a nested call that arrives at the same size stops here instead of recursing.
  if (width != clientW || height != clientH) {
    clientW = width;
    clientH = height;
    send(messageSize, 0, packSize(width, height));
  }
}

}  // namespace rollwisp
