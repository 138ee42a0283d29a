#include "sdl_window_system.hpp"

#include <SDL.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "box_lifetime.hpp"
#include "desktop_monitors.hpp"
#include "opengl_window.hpp"
#include "sdl_keyboard.hpp"
#include "text_density.hpp"
#include "wayland_desktop.hpp"
#include "win32_shape/win32_values.hpp"
#include "x11_desktop.hpp"

namespace rollwisp::sdl {

using win32_shape::WindowStyles;

namespace {

// Styles that give a window a frame: caption, border, dialog frame, sizing border.
constexpr std::uint32_t framedStyles = 0x00C00000u | 0x00040000u;

constexpr std::int32_t defaultDpi = 96;
// How long the inactive loop waits before it looks at the connection to the desktop again.
constexpr std::uint32_t desktopCheckMilliseconds = 250;
// How long an X window manager that lists full screen has to give it before the window stays as
// it is: managers answer within a frame or two, but a loaded machine may keep one waiting.
constexpr std::uint64_t fullScreenPatienceMilliseconds = 5000;

WindowHandle handleOf(SDL_Window* window) {
  return reinterpret_cast<WindowHandle>(window);
}

bool isShown(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
}

template <typename Record>
Rect clientRectOf(const Record& record) {
  return Rect{record.clientX, record.clientY, record.clientX + record.clientWidth,
              record.clientY + record.clientHeight};
}

std::pair<std::int32_t, std::int32_t> drawableSize(SDL_Window* window) {
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  return {width, height};
}

// Shows the window and gives it the keyboard focus, as activating a window does on Windows. The
// window manager may not have put the window on the screen yet; the request then waits for it
// to give the focus itself.
void showAndActivate(SDL_Window* window) {
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) {
    SDL_RestoreWindow(window);
  }
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  requestInputFocus(window);
}

}  // namespace

SdlWindowSystem::~SdlWindowSystem() {
  for (auto& [handle, record] : windows_) {
    SDL_DestroyWindow(record.sdlWindow);
  }
}

WindowHandle SdlWindowSystem::createWindow(std::uint32_t exStyle, const char* className,
                                           const char* title, std::uint32_t style, std::int32_t x,
                                           std::int32_t y, std::int32_t width, std::int32_t height,
                                           InstanceHandle) {
  const WindowClass* windowClass = classes_.find(className);
  if (windowClass == nullptr) {
    return nullptr;
  }
  const Frame frame = frameFor(style);
  const std::int32_t clientWidth = std::max(0, width - frame.left - frame.right);
  const std::int32_t clientHeight = std::max(0, height - frame.top - frame.bottom);
  SDL_Window* sdlWindow = createGlWindow(
      title != nullptr ? title : "", x + frame.left, y + frame.top, std::max(1, clientWidth),
      std::max(1, clientHeight), SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (sdlWindow == nullptr) {
    return nullptr;
  }
  const WindowHandle window = handleOf(sdlWindow);
  WindowRecord& record = windows_[window];
  record.sdlWindow = sdlWindow;
  record.procedure = windowClass->procedure;
  record.styles = WindowStyles{style, exStyle};
  record.clientX = x + frame.left;
  record.clientY = y + frame.top;
  record.placement.request(sdlWindow, record.clientX, record.clientY);
  // Creation reports the first client size to the procedure, as CreateWindowExA does.
  record.clientWidth = -1;
  sendSize(window, record, clientWidth, clientHeight);
  return window;
}

std::int32_t SdlWindowSystem::systemMetric(std::int32_t index) {
  // The primary monitor's size, as on Windows.
  const std::vector<MonitorInfo> known = desktopMonitors(anyWindow());
  if (known.empty()) {
    return 0;
  }
  const Rect& primary = known.front().monitor;
  switch (index) {
    case metricScreenWidth:
      return primary.right - primary.left;
    case metricScreenHeight:
      return primary.bottom - primary.top;
    default:
      return 0;
  }
}

MonitorHandle SdlWindowSystem::monitorFromWindow(WindowHandle window, std::uint32_t flags) {
  const WindowRecord* record = find(window);
  if (record == nullptr) {
    return nullptr;
  }
  const Rect client{record->clientX, record->clientY, record->clientX + record->clientWidth,
                    record->clientY + record->clientHeight};
  const std::optional<std::size_t> index =
      monitorOfWindow(record->sdlWindow, client, desktopMonitors(record->sdlWindow), flags);
  return index ? monitorHandle(*index) : nullptr;
}

bool SdlWindowSystem::monitorInfo(MonitorHandle monitor, MonitorInfo& info) {
  const std::vector<MonitorInfo> known = desktopMonitors(anyWindow());
  const std::optional<std::size_t> index = monitorIndex(monitor, known.size());
  if (!index) {
    return false;
  }
  info = known[*index];
  return true;
}

bool SdlWindowSystem::adjustWindowRect(Rect& rect, std::uint32_t style, bool, std::uint32_t) {
  const Frame frame = frameFor(style);
  rect.left -= frame.left;
  rect.top -= frame.top;
  rect.right += frame.right;
  rect.bottom += frame.bottom;
  return true;
}

bool SdlWindowSystem::moveWindow(WindowHandle window, std::int32_t x, std::int32_t y,
                                 std::int32_t width, std::int32_t height, bool) {
  WindowRecord* record = find(window);
  if (record == nullptr) {
    return false;
  }
  const Frame frame = frameFor(record->styles.style);
  placeClient(window, *record, x + frame.left, y + frame.top, width - frame.left - frame.right,
              height - frame.top - frame.bottom);
  return true;
}

bool SdlWindowSystem::clientRect(WindowHandle window, Rect& rect) {
  const WindowRecord* record = find(window);
  if (record == nullptr) {
    return false;
  }
  rect = Rect{0, 0, record->clientWidth, record->clientHeight};
  return true;
}

bool SdlWindowSystem::windowRect(WindowHandle window, Rect& rect) {
  const WindowRecord* record = find(window);
  if (record == nullptr) {
    return false;
  }
  const Frame frame = frameFor(record->styles.style);
  rect = Rect{record->clientX - frame.left, record->clientY - frame.top,
              record->clientX + record->clientWidth + frame.right,
              record->clientY + record->clientHeight + frame.bottom};
  return true;
}

bool SdlWindowSystem::showWindow(WindowHandle window, std::int32_t command) {
  WindowRecord* record = find(window);
  if (record == nullptr) {
    return false;
  }
  const bool wasVisible = isShown(record->sdlWindow);
  // Minimised, a full-screen window loses the desktop's full-screen state until SDL restores it
  // after the window: what the desktop says is to settle again before a difference counts as
  // the desktop's own.
  record->fullScreenSettled = false;
  switch (command) {
    case win32_shape::showHide:
      SDL_HideWindow(record->sdlWindow);
      break;
    case showMinimize:
      SDL_MinimizeWindow(record->sdlWindow);
      break;
    default:
      showAndActivate(record->sdlWindow);
      break;
  }
  return wasVisible;
}

bool SdlWindowSystem::updateWindow(WindowHandle window) {
  WindowRecord* record = find(window);
  if (record == nullptr) {
    return false;
  }
  // A window just shown has all of itself to paint, and UpdateWindow sends that paint at once.
  if (isShown(record->sdlWindow) && !record->minimised) {
    send(window, messagePaint, 0, 0);
  }
  return true;
}

std::int32_t SdlWindowSystem::getWindowLong(WindowHandle window, std::int32_t index) {
  const WindowRecord* record = find(window);
  return record != nullptr ? record->styles.get(index) : 0;
}

std::int32_t SdlWindowSystem::setWindowLong(WindowHandle window, std::int32_t index,
                                            std::int32_t value) {
  WindowRecord* record = find(window);
  return record != nullptr ? record->styles.set(index, value) : 0;
}

bool SdlWindowSystem::setWindowPos(WindowHandle window, WindowHandle insertAfter, std::int32_t x,
                                   std::int32_t y, std::int32_t width, std::int32_t height,
                                   std::uint32_t flags) {
  WindowRecord* record = find(window);
  if (record == nullptr) {
    return false;
  }
  // The stored style decides the frame from here on, as SWP_FRAMECHANGED makes it on Windows.
  SDL_SetWindowBordered(record->sdlWindow,
                        (record->styles.style & framedStyles) != 0 ? SDL_TRUE : SDL_FALSE);
  if (insertAfter == insertTopmost || insertAfter == insertNoTopmost) {
    SDL_SetWindowAlwaysOnTop(record->sdlWindow,
                             insertAfter == insertTopmost ? SDL_TRUE : SDL_FALSE);
  }
  const bool move = (flags & positionNoMove) == 0;
  const bool size = (flags & positionNoSize) == 0;
  if (move || size) {
    const Frame frame = frameFor(record->styles.style);
    placeClient(window, *record, move ? x + frame.left : record->clientX,
                move ? y + frame.top : record->clientY,
                size ? width - frame.left - frame.right : record->clientWidth,
                size ? height - frame.top - frame.bottom : record->clientHeight);
  }
  if ((flags & positionShowWindow) != 0 && !isShown(record->sdlWindow)) {
    showAndActivate(record->sdlWindow);
  }
  return true;
}

void SdlWindowSystem::enterFullScreen(WindowHandle window, const Rect& monitor) {
  WindowRecord* record = find(window);
  if (record == nullptr) {
    return;
  }
  const FullScreenOffer offer = fullScreenOffer(record->sdlWindow);
  if (offer == FullScreenOffer::none) {
    // Nothing to ask for, and a borderless window of our own would be framed and placed by the
    // manager all the same: the window stays as it is, and the program goes back to it.
    std::fprintf(stderr,
                 "Rollwisp: the window manager offers no full screen; the window stays as it is\n");
    std::fflush(stderr);
    record->placement.enterFullScreen(clientRectOf(*record));
    record->windowedByDesktop = true;
    send(window, messageSize, 0,
         win32_shape::sizeParameter(record->clientWidth, record->clientHeight));
    posted_.post(WindowMessage{window, messageFullScreenEnded, 0, 0});
    return;
  }
  record->placement.enterFullScreen(clientRectOf(*record));
  record->fullScreen = true;
  record->fullScreenSettled = false;
  // What GetWindowLongA reports of a full-screen window.
  record->windowedStyles = record->styles;
  record->styles = WindowStyles{stylePopup, 0};
  const ClientSize askedFrom{record->clientWidth, record->clientHeight};
  if (offer == FullScreenOffer::desktop &&
      SDL_SetWindowFullscreen(record->sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(record->sdlWindow, &x, &y);
    const int scale = pixelScale(record->sdlWindow);
    record->clientX = x * scale;
    record->clientY = y * scale;
    const auto real = xWindowSize(record->sdlWindow);
    if (real && (real->first != monitor.right - monitor.left ||
                 real->second != monitor.bottom - monitor.top)) {
      // SDL takes the monitor's size for the window's now, given or not: until the manager
      // changes it, the size on the X server is the window's.
      record->grant = WindowRecord::Grant{SDL_GetTicks64() + fullScreenPatienceMilliseconds,
                                          askedFrom, ClientSize{real->first, real->second}};
      keepClientSize(record->sdlWindow, &record->grant->size);
      sendSize(window, *record, real->first, real->second);
      return;
    }
    // What the desktop has given so far; its size messages tell the rest.
    const auto [width, height] = drawableSize(record->sdlWindow);
    sendSize(window, *record, width, height);
    return;
  }
  // Nobody to ask: a borderless window over the monitor, above the others.
  SDL_SetWindowBordered(record->sdlWindow, SDL_FALSE);
  placeClient(window, *record, monitor.left, monitor.top, monitor.right - monitor.left,
              monitor.bottom - monitor.top);
  SDL_RaiseWindow(record->sdlWindow);
}

void SdlWindowSystem::leaveFullScreen(WindowHandle window, std::int32_t style, std::int32_t exStyle,
                                      const Rect&) {
  // The client rectangle kept on entering, not the outer one given: the frame, and with it the
  // outer rectangle, may have become known only after the window went full screen.
  WindowRecord* record = find(window);
  if (record == nullptr) {
    return;
  }
  record->styles =
      WindowStyles{static_cast<std::uint32_t>(style), static_cast<std::uint32_t>(exStyle)};
  record->fullScreen = false;
  record->fullScreenSettled = false;
  dropGrant(*record);
  if (record->windowedByDesktop) {
    // The desktop has put the window back itself (or never took it): it stays where it is.
    record->windowedByDesktop = false;
    send(window, messageSize, 0,
         win32_shape::sizeParameter(record->clientWidth, record->clientHeight));
    return;
  }
  const Rect& back = record->placement.windowedClient();
  const std::int32_t width = back.right - back.left;
  const std::int32_t height = back.bottom - back.top;
  const bool sdlFullScreen = (SDL_GetWindowFlags(record->sdlWindow) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!sdlFullScreen && !inDesktopFullScreen(record->sdlWindow)) {
    SDL_SetWindowBordered(record->sdlWindow,
                          (record->styles.style & framedStyles) != 0 ? SDL_TRUE : SDL_FALSE);
    placeClient(window, *record, back.left, back.top, width, height);
    return;
  }
  // The window manager restores the window it had. Asking for a position now would be answered
  // with the frame of the full-screen window (none), so it is asked for once the frame is back.
  // A full screen that the desktop entered by itself is left through the desktop: SDL knows
  // nothing of it.
  if (sdlFullScreen) {
    SDL_SetWindowFullscreen(record->sdlWindow, 0);
  } else {
    leaveDesktopFullScreen(record->sdlWindow);
  }
  record->clientX = back.left;
  record->clientY = back.top;
  record->placement.leaveManagedFullScreen();
  sendSize(window, *record, width, height);
}

bool SdlWindowSystem::peekMessage(WindowMessage& message) {
  pumpEvents();
  return posted_.takePosted(message) || posted_.takeQuit(message);
}

std::intptr_t SdlWindowSystem::dispatchMessage(const WindowMessage& message) {
  return send(message.window, message.message, message.wParam, message.lParam);
}

bool SdlWindowSystem::waitMessage() {
  SDL_Event event;
  // Woken now and then to see that the compositor is still there: from a broken connection SDL
  // would wait for ever.
  while (!posted_.pending()) {
    if (SDL_WaitEventTimeout(&event, desktopCheckMilliseconds) != 0) {
      translateEvent(event);
      settlePlacements();
      return true;
    }
    if (desktopGone() || awaitGrants()) {
      return true;
    }
  }
  return true;
}

std::uint32_t SdlWindowSystem::waitMessageTimeout(std::uint32_t milliseconds) {
  if (posted_.pending()) {
    return waitObject0;
  }
  SDL_Event event;
  if (SDL_WaitEventTimeout(
          &event, static_cast<int>(std::min<std::uint32_t>(milliseconds, 0x7FFFFFFF))) == 0) {
    return waitTimeout;
  }
  translateEvent(event);
  settlePlacements();
  return waitObject0;
}

std::intptr_t SdlWindowSystem::defaultWindowProcedure(WindowHandle window, std::uint32_t message,
                                                      std::uintptr_t, std::intptr_t) {
  if (message == messageClose) {
    destroyWindow(window);
  }
  return 0;
}

std::int32_t SdlWindowSystem::messageBox(WindowHandle owner, const char* text, const char* caption,
                                         std::uint32_t type) {
  const char* shownText = text != nullptr ? text : "";
  // Also on standard error: without a display the box cannot appear.
  std::fprintf(stderr, "%s\n", shownText);
  std::fflush(stderr);
  const Uint32 flags =
      (type & 0xF0u) == messageBoxIconError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  const WindowRecord* record = owner != nullptr ? find(owner) : nullptr;
  const BoxLifetime lifetime;
  const int shown =
      SDL_ShowSimpleMessageBox(flags, caption != nullptr ? caption : "Error", shownText,
                               record != nullptr ? record->sdlWindow : nullptr);
  return shown == 0 ? win32_shape::messageBoxOk : 0;
}

bool SdlWindowSystem::processAffinityMask(std::uintptr_t& processMask, std::uintptr_t& systemMask) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) {
    return false;
  }
  constexpr int maskBits = static_cast<int>(sizeof(std::uintptr_t) * 8);
  const long configured = sysconf(_SC_NPROCESSORS_CONF);
  const int processors =
      configured > 0 ? static_cast<int>(std::min<long>(configured, maskBits)) : maskBits;
  processMask = 0;
  systemMask = 0;
  for (int cpu = 0; cpu < maskBits; ++cpu) {
    const std::uintptr_t bit = std::uintptr_t{1} << cpu;
    if (CPU_ISSET(cpu, &allowed)) {
      processMask |= bit;
    }
    if (cpu < processors) {
      systemMask |= bit;
    }
  }
  return true;
}

void SdlWindowSystem::setThreadAffinityMask(std::uintptr_t) {
  // Deliberately not pinned. Linux's monotonic clock needs no pinning, and pinning the main
  // thread before the OpenGL context exists confines Mesa's software rasterizer threads to one
  // processor as well: this scene at 960x540 with 4x multisampling ran at about 84 frames per
  // second unpinned and 14 with the process on one processor (15-processor machine, llvmpipe).
}

std::int32_t SdlWindowSystem::screenDpiY() {
  // The density the desktop states for text: X's Xft.dpi, else the screen's own; a Wayland
  // output's scale, at which the drawable has that many pixels per unit. A setting that cannot
  // be used is set aside for the next, and said so.
  SDL_Window* window = anyWindow();
  const auto taken = [](const TextDensity& density, const char* otherwise) {
    if (!density.note.empty()) {
      std::fprintf(stderr, "Rollwisp: %s%s\n", density.note.c_str(), density.dpi ? "" : otherwise);
      std::fflush(stderr);
    }
    return density.dpi;
  };
  if (const std::optional<std::string> setting = xftDpiSetting(window)) {
    if (const std::optional<std::int32_t> dpi = taken(densityFromText("Xft.dpi", *setting),
                                                      "; the screen's density is taken instead")) {
      return *dpi;
    }
  }
  if (onX11() || window == nullptr) {
    float verticalDpi = 0.0f;
    if (SDL_GetDisplayDPI(0, nullptr, nullptr, &verticalDpi) != 0) {
      return defaultDpi;
    }
    return taken(densityFromValue("the screen's density", verticalDpi), "; 96 dpi is taken instead")
        .value_or(defaultDpi);
  }
  return defaultDpi * pixelScale(window);
}

SdlWindowSystem::WindowRecord* SdlWindowSystem::find(WindowHandle window) {
  const auto found = windows_.find(window);
  return found != windows_.end() && !found->second.destroyed ? &found->second : nullptr;
}

SDL_Window* SdlWindowSystem::anyWindow() {
  for (const auto& [handle, record] : windows_) {
    if (!record.destroyed) {
      return record.sdlWindow;
    }
  }
  return nullptr;
}

SdlWindowSystem::Frame SdlWindowSystem::frameFor(std::uint32_t style) {
  if ((style & framedStyles) == 0) {
    return Frame{};
  }
  // The window manager reports the frame only around a shown, decorated window; keep the last
  // one seen so that sizes computed while the frame is off (full screen) still agree.
  for (const auto& [handle, record] : windows_) {
    Frame seen;
    if (record.destroyed || !isShown(record.sdlWindow) ||
        (SDL_GetWindowFlags(record.sdlWindow) & SDL_WINDOW_BORDERLESS) != 0 ||
        SDL_GetWindowBordersSize(record.sdlWindow, &seen.top, &seen.left, &seen.bottom,
                                 &seen.right) != 0) {
      continue;
    }
    if (seen.top != 0 || seen.left != 0 || seen.bottom != 0 || seen.right != 0) {
      knownFrame_ = seen;
    }
  }
  return knownFrame_;
}

void SdlWindowSystem::placeClient(WindowHandle window, WindowRecord& record, std::int32_t x,
                                  std::int32_t y, std::int32_t width, std::int32_t height) {
  const int scale = pixelScale(record.sdlWindow);
  width = std::max(0, width) / scale * scale;
  height = std::max(0, height) / scale * scale;
  SDL_SetWindowPosition(record.sdlWindow, x / scale, y / scale);
  SDL_SetWindowSize(record.sdlWindow, std::max(1, width / scale), std::max(1, height / scale));
  record.clientX = x;
  record.clientY = y;
  record.placement.request(record.sdlWindow, x, y);
  sendSize(window, record, width, height);
}

void SdlWindowSystem::settlePlacements() {
  for (auto& [handle, record] : windows_) {
    if (!record.destroyed && !record.minimised &&
        record.placement.settle(record.sdlWindow, record.clientWidth, record.clientHeight)) {
      record.clientX = record.placement.x();
      record.clientY = record.placement.y();
    }
  }
}

void SdlWindowSystem::sendSize(WindowHandle window, WindowRecord& record, std::int32_t width,
                               std::int32_t height) {
  if (record.clientWidth == width && record.clientHeight == height) {
    return;
  }
  record.clientWidth = width;
  record.clientHeight = height;
  send(window, messageSize, 0, win32_shape::sizeParameter(width, height));
}

std::intptr_t SdlWindowSystem::send(WindowHandle window, std::uint32_t message,
                                    std::uintptr_t wParam, std::intptr_t lParam) {
  const WindowRecord* record = find(window);
  if (record == nullptr) {
    return 0;
  }
  return record->procedure(window, message, wParam, lParam);
}

void SdlWindowSystem::destroyWindow(WindowHandle window) {
  WindowRecord* record = find(window);
  if (record == nullptr) {
    return;
  }
  send(window, messageDestroy, 0, 0);
  record->destroyed = true;
  posted_.dropFor(window);
  // The SDL window itself stays until the end, since the graphics released after the loop were
  // made on it; hiding it is what a person sees of the destruction.
  SDL_HideWindow(record->sdlWindow);
}

void SdlWindowSystem::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    translateEvent(event);
  }
  settlePlacements();
  awaitGrants();
  desktopGone();
}

bool SdlWindowSystem::desktopGone() {
  if (desktopLost_) {
    return true;
  }
  if (onX11() || !waylandConnectionLost(anyWindow())) {
    return false;
  }
  // As a lost X display ends the program through Xlib: with a message and a failure code, but
  // through the loop, so that the graphics are released in their order.
  desktopLost_ = true;
  std::fprintf(stderr, "Rollwisp: the connection to the Wayland compositor was lost\n");
  std::fflush(stderr);
  posted_.postQuit(1);
  return true;
}

void SdlWindowSystem::followDesktopFullScreen(WindowHandle window, WindowRecord& record) {
  const bool full = inDesktopFullScreen(record.sdlWindow);
  if (full == record.fullScreen) {
    // What was asked for has come: from now on a change is the desktop's own.
    record.fullScreenSettled = true;
    if (!full) {
      record.windowedClient = clientRectOf(record);
    }
    return;
  }
  if (!record.fullScreenSettled) {
    return;
  }
  // The desktop changed it by itself (its key or menu, or a manager that undid ours): the
  // program follows, and leaving goes back to the window it had. SDL is not told of a full
  // screen it did not ask for: it would take the full-screen size for the window's own and
  // restore that on leaving.
  record.fullScreen = full;
  if (full) {
    record.placement.enterFullScreen(record.windowedClient);
    record.windowedStyles = record.styles;
    record.styles = WindowStyles{stylePopup, 0};
    posted_.post(WindowMessage{window, messageFullScreenStarted, 0, 0});
    return;
  }
  record.styles = record.windowedStyles;
  if ((SDL_GetWindowFlags(record.sdlWindow) & SDL_WINDOW_FULLSCREEN) != 0) {
    SDL_SetWindowFullscreen(record.sdlWindow, 0);
  }
  record.windowedByDesktop = true;
  posted_.post(WindowMessage{window, messageFullScreenEnded, 0, 0});
}

void SdlWindowSystem::queueSize(WindowHandle window, WindowRecord& record, std::int32_t width,
                                std::int32_t height) {
  if (record.clientWidth != width || record.clientHeight != height) {
    record.clientWidth = width;
    record.clientHeight = height;
    posted_.post(WindowMessage{window, messageSize, 0, win32_shape::sizeParameter(width, height)});
  }
}

bool SdlWindowSystem::awaitGrant(WindowHandle window, WindowRecord& record) {
  if (!record.grant) {
    return false;
  }
  WindowRecord::Grant& grant = *record.grant;
  if (const auto real = xWindowSize(record.sdlWindow)) {
    grant.size = ClientSize{real->first, real->second};
  }
  if (grant.size.width != grant.askedFrom.width || grant.size.height != grant.askedFrom.height) {
    // Given: from here on SDL hears of the window's size from the X server.
    const ClientSize given = grant.size;
    dropGrant(record);
    queueSize(window, record, given.width, given.height);
    return false;
  }
  if (SDL_GetTicks64() < grant.deadline) {
    return false;
  }
  // Listed but not given: the window never left its place, and the program goes back to it.
  const ClientSize kept = grant.size;
  dropGrant(record);
  SDL_SetWindowFullscreen(record.sdlWindow, 0);
  // SDL still holds the monitor's size, and no size event from the X server will mend it.
  const int scale = pixelScale(record.sdlWindow);
  SDL_SetWindowSize(record.sdlWindow, kept.width / scale, kept.height / scale);
  std::fprintf(
      stderr, "Rollwisp: the window manager did not give full screen; the window stays as it is\n");
  std::fflush(stderr);
  record.windowedByDesktop = true;
  posted_.post(WindowMessage{window, messageFullScreenEnded, 0, 0});
  return true;
}

bool SdlWindowSystem::awaitGrants() {
  bool ended = false;
  for (auto& [handle, record] : windows_) {
    if (!record.destroyed && awaitGrant(handle, record)) {
      ended = true;
    }
  }
  return ended;
}

void SdlWindowSystem::dropGrant(WindowRecord& record) {
  if (record.grant) {
    keepClientSize(record.sdlWindow, nullptr);
    record.grant.reset();
  }
}

void SdlWindowSystem::translateKey(const SDL_Event& event) {
  if (find(handleOf(SDL_GetWindowFromID(event.key.windowID))) == nullptr) {
    return;
  }
  const KeyCode code = keyCodeOfScancode(event.key.keysym.scancode);
  if (code == noKeyCode) {
    return;
  }
  if (event.type == SDL_KEYDOWN) {
    keys_.keyDown(code, event.key.repeat != 0);
  } else {
    keys_.keyUp(code);
  }
}

void SdlWindowSystem::translateEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
    translateKey(event);
    return;
  }
  if (event.type != SDL_WINDOWEVENT) {
    return;
  }
  const WindowHandle window = handleOf(SDL_GetWindowFromID(event.window.windowID));
  WindowRecord* record = find(window);
  if (record == nullptr) {
    return;
  }
  const auto queue = [&](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    posted_.post(WindowMessage{window, message, wParam, lParam});
  };
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (record->grant) {
        // SDL's size is the monitor's, and the manager may not have given it.
        awaitGrant(window, *record);
      } else if (!record->minimised) {
        const auto [width, height] = drawableSize(record->sdlWindow);
        queueSize(window, *record, width, height);
        followDesktopFullScreen(window, *record);
      }
      break;
    case SDL_WINDOWEVENT_MOVED: {
      const int scale = pixelScale(record->sdlWindow);
      record->clientX = event.window.data1 * scale;
      record->clientY = event.window.data2 * scale;
      record->placement.moved(record->clientX, record->clientY);
      break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
      queue(messagePaint, 0, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      queue(messageActivate, activeActive, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      keys_.focusLost();
      queue(messageActivate, activeInactive, 0);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      record->minimised = true;
      record->fullScreenSettled = false;
      queue(messageActivate, win32_shape::activeMinimised, 0);
      queueSize(window, *record, 0, 0);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (record->minimised) {
        record->minimised = false;
        const auto [width, height] = drawableSize(record->sdlWindow);
        queueSize(window, *record, width, height);
      }
      break;
    case SDL_WINDOWEVENT_CLOSE:
      queue(messageClose, 0, 0);
      break;
    default:
      break;
  }
}

}  // namespace rollwisp::sdl
