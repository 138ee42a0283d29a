#pragma once
// The window-and-process services in the browser, emulating the Win32 results that the portable
// shell relies on. The one window is the page's canvas; a WindowHandle is its record here. The
// page's focus and blur become activation messages, and its key events go to the key latch that
// main hands it, which the keyboard reads. The page lays the canvas out, as a tiling window
// manager sizes a window: the window gets the size the layout gives whatever size it asks for,
// and a size message each time the layout changes (a resized window, a turned phone, full
// screen); the calls that size the window deliver their size message before returning. Full screen
// is the browser's own, asked for through the Fullscreen API; when the browser leaves it by itself
// (Escape, a refused request), the window gets messageFullScreenEnded, and the shell goes back to
// the window as Alt+Enter would. The peek that finds the queue empty hands the browser its turn
// until its next animation frame, so each pass of the message loop is one frame of the page.

#include <emscripten/html5.h>

#include "base/window_system.hpp"
#include "page.hpp"
#include "win32_shape/key_latch.hpp"
#include "win32_shape/window_bookkeeping.hpp"

namespace rollwisp::web {

class WebWindowSystem final : public WindowSystem {
 public:
  // Listens to the page's events from now on, until destroyed; latches its key events into
  // keys, which must outlive it.
  explicit WebWindowSystem(win32_shape::KeyLatch& keys);
  ~WebWindowSystem() override;
  WebWindowSystem(const WebWindowSystem&) = delete;
  WebWindowSystem& operator=(const WebWindowSystem&) = delete;

  std::uint16_t registerClass(const WindowClass& windowClass) override;
  bool unregisterClass(const char* className, InstanceHandle instance) override;
  WindowHandle createWindow(std::uint32_t exStyle, const char* className, const char* title,
                            std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, InstanceHandle instance) override;
  std::int32_t systemMetric(std::int32_t index) override;
  MonitorHandle monitorFromWindow(WindowHandle window, std::uint32_t flags) override;
  bool monitorInfo(MonitorHandle monitor, MonitorInfo& info) override;
  bool adjustWindowRect(Rect& rect, std::uint32_t style, bool menu, std::uint32_t exStyle) override;
  bool moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, bool repaint) override;
  bool clientRect(WindowHandle window, Rect& rect) override;
  bool windowRect(WindowHandle window, Rect& rect) override;
  bool showWindow(WindowHandle window, std::int32_t command) override;
  bool updateWindow(WindowHandle window) override;
  std::int32_t getWindowLong(WindowHandle window, std::int32_t index) override;
  std::int32_t setWindowLong(WindowHandle window, std::int32_t index, std::int32_t value) override;
  bool setWindowPos(WindowHandle window, WindowHandle insertAfter, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height, std::uint32_t flags) override;
  void enterFullScreen(WindowHandle window, const Rect& monitor) override;
  void leaveFullScreen(WindowHandle window, std::int32_t style, std::int32_t exStyle,
                       const Rect& outer) override;
  bool peekMessage(WindowMessage& message) override;
  void translateMessage(const WindowMessage& message) override;
  std::intptr_t dispatchMessage(const WindowMessage& message) override;
  bool waitMessage() override;
  std::uint32_t waitMessageTimeout(std::uint32_t milliseconds) override;
  bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                   std::intptr_t lParam) override;
  void postQuitMessage(std::int32_t exitCode) override;
  std::intptr_t defaultWindowProcedure(WindowHandle window, std::uint32_t message,
                                       std::uintptr_t wParam, std::intptr_t lParam) override;
  std::int32_t messageBox(WindowHandle owner, const char* text, const char* caption,
                          std::uint32_t type) override;
  bool processAffinityMask(std::uintptr_t& processMask, std::uintptr_t& systemMask) override;
  void setThreadAffinityMask(std::uintptr_t mask) override;
  std::uint32_t version() override;
  std::int32_t screenDpiY() override;

  // The canvas's window while the page has the focus, else none: the foreground window.
  WindowHandle focusedWindow();

 private:
  enum class PageFullScreen { off, asked, on };

  struct WindowRecord {
    WindowProcedure procedure = nullptr;
    win32_shape::WindowStyles styles;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    // The client size to come back to from full screen.
    PixelSize windowedClient;
    bool created = false;
    bool destroyed = false;
  };

  WindowRecord* find(WindowHandle window);
  WindowHandle handle() { return reinterpret_cast<WindowHandle>(&record_); }
  // Moves the window; its size is the one the page lays the canvas out at.
  void placeClient(std::int32_t x, std::int32_t y);
  // The canvas draws at the size given, which the procedure hears of.
  void giveClient(PixelSize size);
  void sendSize(std::int32_t width, std::int32_t height);
  std::intptr_t send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  void queue(std::uint32_t message, std::uintptr_t wParam);
  void destroyWindow();
  // What the browser did while it had its turn: a full screen it left or refused, the canvas laid
  // out at another size.
  void followPage();

  static EM_BOOL onFocus(int eventType, const EmscriptenFocusEvent* event, void* self);
  static EM_BOOL onBlur(int eventType, const EmscriptenFocusEvent* event, void* self);
  static EM_BOOL onFullScreenChange(int eventType, const EmscriptenFullscreenChangeEvent* event,
                                    void* self);
  static EM_BOOL onKeyDown(int eventType, const EmscriptenKeyboardEvent* event, void* self);
  static EM_BOOL onKeyUp(int eventType, const EmscriptenKeyboardEvent* event, void* self);

  win32_shape::KeyLatch& keys_;
  win32_shape::WindowClassTable classes_;
  WindowRecord record_;
  win32_shape::PostedMessages posted_;
  // The browser has had its turn in this pass of the message loop.
  bool handedOver_ = false;
  PageFullScreen pageFullScreen_ = PageFullScreen::off;
  bool pageLeftFullScreen_ = false;
  // The page's layouts of the canvas that the window has followed.
  std::uint32_t layoutsSeen_ = 0;
};

}  // namespace rollwisp::web
