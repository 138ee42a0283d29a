#include "web_window_system.hpp"

#include <emscripten/html5.h>

#include <algorithm>
#include <iterator>

#include "dom_key_codes.hpp"
#include "win32_shape/win32_values.hpp"

namespace rollwisp::web {

using win32_shape::WindowStyles;

namespace {

const char* const pageTarget = EMSCRIPTEN_EVENT_TARGET_WINDOW;
const char* const documentTarget = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;

// The keys the program reads. The browser's own use of them (scrolling on Space and the arrows,
// Alt opening a menu bar) is held back; every other key keeps its meaning in the browser, and so
// do these with Control or Meta held (zooming, closing the tab).
constexpr KeyCode programKeys[] = {keyEscape,   keyMinus,   keyEquals, keyW,        keyT,
                                   keyReturn,   keyA,       keyS,      keyD,        keyG,
                                   keyH,        keyLeftAlt, keySpace,  keyPadMinus, keyPadPlus,
                                   keyRightAlt, keyUp,      keyLeft,   keyRight,    keyDown};

bool holdsBack(KeyCode code, const EmscriptenKeyboardEvent& event) {
  return !event.ctrlKey && !event.metaKey &&
         std::find(std::begin(programKeys), std::end(programKeys), code) != std::end(programKeys);
}

}  // namespace

WebWindowSystem::WebWindowSystem(win32_shape::KeyLatch& keys) : keys_(keys) {
  // The page's own focus only: listening in the capture phase would also hear each element of
  // the page lose the focus to another (a button that hides), which the page keeps.
  emscripten_set_focus_callback(pageTarget, this, false, onFocus);
  emscripten_set_blur_callback(pageTarget, this, false, onBlur);
  emscripten_set_fullscreenchange_callback(documentTarget, this, true, onFullScreenChange);
  emscripten_set_keydown_callback(pageTarget, this, true, onKeyDown);
  emscripten_set_keyup_callback(pageTarget, this, true, onKeyUp);
}

WebWindowSystem::~WebWindowSystem() {
  emscripten_set_focus_callback(pageTarget, nullptr, false, nullptr);
  emscripten_set_blur_callback(pageTarget, nullptr, false, nullptr);
  emscripten_set_fullscreenchange_callback(documentTarget, nullptr, true, nullptr);
  emscripten_set_keydown_callback(pageTarget, nullptr, true, nullptr);
  emscripten_set_keyup_callback(pageTarget, nullptr, true, nullptr);
}

std::uint16_t WebWindowSystem::registerClass(const WindowClass& windowClass) {
  return classes_.add(windowClass);
}

bool WebWindowSystem::unregisterClass(const char* className, InstanceHandle) {
  return classes_.remove(className);
}

WindowHandle WebWindowSystem::createWindow(std::uint32_t exStyle, const char* className,
                                           const char*, std::uint32_t style, std::int32_t x,
                                           std::int32_t y, std::int32_t, std::int32_t,
                                           InstanceHandle) {
  const WindowClass* windowClass = classes_.find(className);
  // The page has one canvas, so one window.
  if (windowClass == nullptr || record_.created) {
    return nullptr;
  }
  record_.created = true;
  record_.procedure = windowClass->procedure;
  record_.styles = WindowStyles{style, exStyle};
  // Hidden until shown, as a new window is.
  showCanvas(false);
  followCanvasLayout();
  // Creation reports the first client size to the procedure, as CreateWindowExA does: the one
  // the page gives, whatever was asked.
  record_.clientWidth = -1;
  placeClient(x, y);
  return handle();
}

std::int32_t WebWindowSystem::systemMetric(std::int32_t index) {
  const PixelSize screen = screenSize();
  switch (index) {
    case metricScreenWidth:
      return screen.width;
    case metricScreenHeight:
      return screen.height;
    default:
      return 0;
  }
}

// The page sees one screen: the monitor of every window.
MonitorHandle WebWindowSystem::monitorFromWindow(WindowHandle window, std::uint32_t) {
  return find(window) != nullptr ? reinterpret_cast<MonitorHandle>(std::uintptr_t{1}) : nullptr;
}

bool WebWindowSystem::monitorInfo(MonitorHandle monitor, MonitorInfo& info) {
  if (monitor != reinterpret_cast<MonitorHandle>(std::uintptr_t{1})) {
    return false;
  }
  const PixelSize screen = screenSize();
  info.monitor = Rect{0, 0, screen.width, screen.height};
  info.work = info.monitor;
  info.flags = monitorInfoPrimary;
  return true;
}

// A canvas has no frame: its outer rectangle is its client area.
bool WebWindowSystem::adjustWindowRect(Rect&, std::uint32_t, bool, std::uint32_t) {
  return true;
}

bool WebWindowSystem::moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t,
                                 std::int32_t, bool) {
  if (find(window) == nullptr) {
    return false;
  }
  placeClient(x, y);
  return true;
}

bool WebWindowSystem::clientRect(WindowHandle window, Rect& rect) {
  const WindowRecord* record = find(window);
  if (record == nullptr) {
    return false;
  }
  rect = Rect{0, 0, record->clientWidth, record->clientHeight};
  return true;
}

bool WebWindowSystem::windowRect(WindowHandle window, Rect& rect) {
  const WindowRecord* record = find(window);
  if (record == nullptr) {
    return false;
  }
  rect =
      Rect{record->x, record->y, record->x + record->clientWidth, record->y + record->clientHeight};
  return true;
}

bool WebWindowSystem::showWindow(WindowHandle window, std::int32_t command) {
  if (find(window) == nullptr) {
    return false;
  }
  switch (command) {
    case win32_shape::showHide:
      showCanvas(false);
      break;
    case showMinimize:
      // A page cannot be minimised; out of the browser's full screen is the nearest.
      exitFullScreen();
      break;
    default:
      showCanvas(true);
      // Showing activates a window that has the keyboard; in the browser that is a page with
      // the focus. Otherwise the activation comes with the page's focus event.
      if (pageHasFocus()) {
        send(messageActivate, activeActive, 0);
      }
      break;
  }
  return true;
}

bool WebWindowSystem::updateWindow(WindowHandle window) {
  // Nothing is painted outside the frame loop, so there is no paint message to send.
  return find(window) != nullptr;
}

std::int32_t WebWindowSystem::getWindowLong(WindowHandle window, std::int32_t index) {
  const WindowRecord* record = find(window);
  return record != nullptr ? record->styles.get(index) : 0;
}

std::int32_t WebWindowSystem::setWindowLong(WindowHandle window, std::int32_t index,
                                            std::int32_t value) {
  WindowRecord* record = find(window);
  return record != nullptr ? record->styles.set(index, value) : 0;
}

bool WebWindowSystem::setWindowPos(WindowHandle window, WindowHandle, std::int32_t x,
                                   std::int32_t y, std::int32_t, std::int32_t,
                                   std::uint32_t flags) {
  WindowRecord* record = find(window);
  if (record == nullptr) {
    return false;
  }
  if ((flags & positionNoMove) == 0) {
    placeClient(x, y);
  }
  if ((flags & positionShowWindow) != 0) {
    showCanvas(true);
  }
  return true;
}

void WebWindowSystem::enterFullScreen(WindowHandle window, const Rect& monitor) {
  WindowRecord* record = find(window);
  if (record == nullptr) {
    return;
  }
  record->windowedClient = PixelSize{record->clientWidth, record->clientHeight};
  // What GetWindowLongA reports of a full-screen window.
  record->styles = WindowStyles{stylePopup, 0};
  pageFullScreen_ = PageFullScreen::asked;
  requestFullScreen();
  // The canvas takes the screen's size once the browser shows it full screen; until then the
  // picture is drawn at that size and shown scaled into the canvas.
  record->x = 0;
  record->y = 0;
  sendSize(monitor.right - monitor.left, monitor.bottom - monitor.top);
}

void WebWindowSystem::leaveFullScreen(WindowHandle window, std::int32_t style, std::int32_t exStyle,
                                      const Rect&) {
  // The client size kept on entering: a canvas has no frame to take off the outer rectangle.
  WindowRecord* record = find(window);
  if (record == nullptr) {
    return;
  }
  record->styles =
      WindowStyles{static_cast<std::uint32_t>(style), static_cast<std::uint32_t>(exStyle)};
  // Set before the browser's answer, which then reports no exit of its own.
  pageFullScreen_ = PageFullScreen::off;
  exitFullScreen();
  // The canvas is back in its place once the browser has left full screen; the layout then
  // tells whether the place has changed meanwhile.
  record->x = 0;
  record->y = 0;
  giveClient(record->windowedClient);
}

bool WebWindowSystem::peekMessage(WindowMessage& message) {
  if (!posted_.pending() && !handedOver_) {
    // Once per pass: the frame drawn in the last one is shown, and the events of the time until
    // the next animation frame are queued.
    waitForAnimationFrame();
    handedOver_ = true;
    followPage();
  }
  if (posted_.takePosted(message)) {
    return true;
  }
  handedOver_ = false;
  return posted_.takeQuit(message);
}

void WebWindowSystem::translateMessage(const WindowMessage&) {
  // The program reads keys as states, not characters, so there is nothing to translate.
}

std::intptr_t WebWindowSystem::dispatchMessage(const WindowMessage& message) {
  if (find(message.window) == nullptr) {
    return 0;
  }
  return send(message.message, message.wParam, message.lParam);
}

bool WebWindowSystem::waitMessage() {
  while (!posted_.pending()) {
    waitForWake();
    followPage();
  }
  return true;
}

std::uint32_t WebWindowSystem::waitMessageTimeout(std::uint32_t milliseconds) {
  if (!posted_.pending()) {
    waitForWakeOrTimeout(milliseconds);
    followPage();
  }
  return posted_.pending() ? waitObject0 : waitTimeout;
}

bool WebWindowSystem::postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam) {
  if (window != nullptr && find(window) == nullptr) {
    return false;
  }
  posted_.post(WindowMessage{window, message, wParam, lParam});
  return true;
}

void WebWindowSystem::postQuitMessage(std::int32_t exitCode) {
  posted_.postQuit(exitCode);
}

std::intptr_t WebWindowSystem::defaultWindowProcedure(WindowHandle window, std::uint32_t message,
                                                      std::uintptr_t, std::intptr_t) {
  if (message == messageClose && find(window) != nullptr) {
    destroyWindow();
  }
  return 0;
}

std::int32_t WebWindowSystem::messageBox(WindowHandle, const char* text, const char* caption,
                                         std::uint32_t) {
  showErrorPanel(caption != nullptr ? caption : "Error", text != nullptr ? text : "");
  return win32_shape::messageBoxOk;
}

// The browser tells nothing of processors, and a page's one thread needs no pinning.
bool WebWindowSystem::processAffinityMask(std::uintptr_t&, std::uintptr_t&) {
  return false;
}

void WebWindowSystem::setThreadAffinityMask(std::uintptr_t) {}

std::uint32_t WebWindowSystem::version() {
  return win32_shape::reportedVersion;
}

std::int32_t WebWindowSystem::screenDpiY() {
  return screenDpi();
}

WindowHandle WebWindowSystem::focusedWindow() {
  return record_.created && !record_.destroyed && pageHasFocus() ? handle() : nullptr;
}

WebWindowSystem::WindowRecord* WebWindowSystem::find(WindowHandle window) {
  return window == handle() && record_.created && !record_.destroyed ? &record_ : nullptr;
}

void WebWindowSystem::placeClient(std::int32_t x, std::int32_t y) {
  record_.x = x;
  record_.y = y;
  giveClient(measureCanvas());
}

void WebWindowSystem::giveClient(PixelSize size) {
  size.width = std::max(0, size.width);
  size.height = std::max(0, size.height);
  setCanvasResolution(size);
  sendSize(size.width, size.height);
}

void WebWindowSystem::sendSize(std::int32_t width, std::int32_t height) {
  if (record_.clientWidth == width && record_.clientHeight == height) {
    return;
  }
  record_.clientWidth = width;
  record_.clientHeight = height;
  send(messageSize, 0, win32_shape::sizeParameter(width, height));
}

std::intptr_t WebWindowSystem::send(std::uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
  if (!record_.created || record_.destroyed) {
    return 0;
  }
  return record_.procedure(handle(), message, wParam, lParam);
}

void WebWindowSystem::queue(std::uint32_t message, std::uintptr_t wParam) {
  if (!record_.created || record_.destroyed) {
    return;
  }
  posted_.post(WindowMessage{handle(), message, wParam, 0});
  wakeWaiter();
}

void WebWindowSystem::destroyWindow() {
  send(messageDestroy, 0, 0);
  record_.destroyed = true;
  stopFollowingCanvasLayout();
  posted_.dropFor(handle());
  exitFullScreen();
  showCanvas(false);
}

void WebWindowSystem::followPage() {
  if (pageFullScreen_ == PageFullScreen::asked && fullScreenRefused()) {
    pageFullScreen_ = PageFullScreen::off;
    pageLeftFullScreen_ = true;
  }
  // Also the size the canvas has in full screen, which is the browser's to decide. A canvas
  // laid out at nothing (a page hidden by its own styles) keeps the size it had.
  PixelSize laidOut;
  if (canvasLayoutChanged(layoutsSeen_, laidOut) && laidOut.width > 0 && laidOut.height > 0) {
    giveClient(laidOut);
  }
  if (pageLeftFullScreen_) {
    pageLeftFullScreen_ = false;
    // The shell follows the browser back to the window as Alt+Enter takes it there.
    queue(messageFullScreenEnded, 0);
  }
}

EM_BOOL WebWindowSystem::onFocus(int, const EmscriptenFocusEvent*, void* self) {
  static_cast<WebWindowSystem*>(self)->queue(messageActivate, activeActive);
  return 0;
}

EM_BOOL WebWindowSystem::onBlur(int, const EmscriptenFocusEvent*, void* self) {
  auto& windows = *static_cast<WebWindowSystem*>(self);
  windows.keys_.focusLost();
  windows.queue(messageActivate, activeInactive);
  return 0;
}

EM_BOOL WebWindowSystem::onFullScreenChange(int, const EmscriptenFullscreenChangeEvent* event,
                                            void* self) {
  auto& windows = *static_cast<WebWindowSystem*>(self);
  if (event->isFullscreen) {
    if (windows.pageFullScreen_ == PageFullScreen::asked) {
      windows.pageFullScreen_ = PageFullScreen::on;
    }
  } else if (windows.pageFullScreen_ != PageFullScreen::off) {
    windows.pageFullScreen_ = PageFullScreen::off;
    windows.pageLeftFullScreen_ = true;
  }
  wakeWaiter();
  return 0;
}

EM_BOOL WebWindowSystem::onKeyDown(int, const EmscriptenKeyboardEvent* event, void* self) {
  const KeyCode code = keyCodeOfDomCode(event->code);
  if (code == noKeyCode) {
    return 0;
  }
  static_cast<WebWindowSystem*>(self)->keys_.keyDown(code, event->repeat != 0);
  return holdsBack(code, *event) ? 1 : 0;
}

EM_BOOL WebWindowSystem::onKeyUp(int, const EmscriptenKeyboardEvent* event, void* self) {
  const KeyCode code = keyCodeOfDomCode(event->code);
  if (code == noKeyCode) {
    return 0;
  }
  static_cast<WebWindowSystem*>(self)->keys_.keyUp(code);
  return holdsBack(code, *event) ? 1 : 0;
}

}  // namespace rollwisp::web
