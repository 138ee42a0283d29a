#pragma once
// The window-and-process services the application shell uses, shaped like the Win32 calls they
// stand for so that the Win32 backend only passes them on. Other backends emulate the results
// that the shell relies on: messages arrive through peekMessage and reach the registered window
// procedure through dispatchMessage; closing the window destroys it (WM_DESTROY reaches the
// procedure) and postQuitMessage makes peekMessage return the quit message.

#include <cstdint>

#include "base/platform_types.hpp"

namespace rollwisp {

using WindowProcedure = std::intptr_t (*)(WindowHandle window, std::uint32_t message,
                                          std::uintptr_t wParam, std::intptr_t lParam);

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// MONITORINFO: a monitor's rectangle and its work area (less task bars and docks), both in
// screen coordinates.
struct MonitorInfo {
  Rect monitor;
  Rect work;
  std::uint32_t flags = 0;
};

struct WindowMessage {
  WindowHandle window = nullptr;
  std::uint32_t message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

// The window class record (WNDCLASSEXA). Icon and cursor are the stock ones named by id.
struct WindowClass {
  std::uint32_t size = 48;
  std::uint32_t style = 0;
  WindowProcedure procedure = nullptr;
  std::int32_t classExtraBytes = 0;
  std::int32_t windowExtraBytes = 0;
  InstanceHandle instance = nullptr;
  std::uint32_t stockIcon = 0;
  std::uint32_t stockCursor = 0;
  const char* className = nullptr;
};

// Messages.
inline constexpr std::uint32_t messageDestroy = 0x0002;
inline constexpr std::uint32_t messageSize = 0x0005;
inline constexpr std::uint32_t messageActivate = 0x0006;
inline constexpr std::uint32_t messagePaint = 0x000F;
inline constexpr std::uint32_t messageClose = 0x0010;
inline constexpr std::uint32_t messageQuit = 0x0012;
// Posted by a backend whose desktop ends full screen by itself (the browser does on Escape, a
// window manager by its own key), or would not give it: the window procedure takes the program
// back to the window, as Alt+Enter would. It is the first of the messages that Win32 leaves to
// programs (WM_APP), so the Win32 backend never sees it.
inline constexpr std::uint32_t messageFullScreenEnded = 0x8000;
// Posted by a backend whose desktop has put the window into its full screen by itself (a window
// manager's key or menu): the program is full screen from now on, and Alt+Enter leaves it.
inline constexpr std::uint32_t messageFullScreenStarted = 0x8001;

// Activation states (the whole wParam of messageActivate).
inline constexpr std::uintptr_t activeInactive = 0;
inline constexpr std::uintptr_t activeActive = 1;
inline constexpr std::uintptr_t activeClickActive = 2;

// Show commands.
inline constexpr std::int32_t showNormal = 1;
inline constexpr std::int32_t showMinimize = 6;

// System metrics.
inline constexpr std::int32_t metricScreenWidth = 0;
inline constexpr std::int32_t metricScreenHeight = 1;

// MonitorFromWindow: which monitor to answer with when the window is on none.
inline constexpr std::uint32_t monitorDefaultToPrimary = 0x1;
inline constexpr std::uint32_t monitorDefaultToNearest = 0x2;
// MONITORINFO flags.
inline constexpr std::uint32_t monitorInfoPrimary = 0x1;

// MsgWaitForMultipleObjects results.
inline constexpr std::uint32_t waitObject0 = 0;
inline constexpr std::uint32_t waitTimeout = 258;

// Window long indices and styles.
inline constexpr std::int32_t windowLongExStyle = -20;
inline constexpr std::int32_t windowLongStyle = -16;
inline constexpr std::uint32_t stylePopup = 0x80000000u;

// Insert-after handles and position flags.
inline const WindowHandle insertTopmost = reinterpret_cast<WindowHandle>(std::intptr_t{-1});
inline const WindowHandle insertNoTopmost = reinterpret_cast<WindowHandle>(std::intptr_t{-2});
inline constexpr std::uint32_t positionNoSize = 0x1;
inline constexpr std::uint32_t positionNoMove = 0x2;
inline constexpr std::uint32_t positionFrameChanged = 0x20;
inline constexpr std::uint32_t positionShowWindow = 0x40;
// Applies new frame styles (and the order) without moving or sizing.
inline constexpr std::uint32_t positionRestyle =
    positionNoSize | positionNoMove | positionFrameChanged | positionShowWindow;

// Message box type.
inline constexpr std::uint32_t messageBoxIconError = 0x10;

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // RegisterClassExA: an atom, 0 on failure.
  virtual std::uint16_t registerClass(const WindowClass& windowClass) = 0;
  // UnregisterClassA.
  virtual bool unregisterClass(const char* className, InstanceHandle instance) = 0;
  // CreateWindowExA without parent, menu or creation data; the window starts hidden. The
  // procedure of the class already receives the messages sent during creation.
  virtual WindowHandle createWindow(std::uint32_t exStyle, const char* className, const char* title,
                                    std::uint32_t style, std::int32_t x, std::int32_t y,
                                    std::int32_t width, std::int32_t height,
                                    InstanceHandle instance) = 0;
  // GetSystemMetrics.
  virtual std::int32_t systemMetric(std::int32_t index) = 0;
  // MonitorFromWindow: the monitor that holds most of the window; when it is on none, the
  // primary or the nearest as the flags say.
  virtual MonitorHandle monitorFromWindow(WindowHandle window, std::uint32_t flags) = 0;
  // GetMonitorInfoA: false when the monitor is not known (any more).
  virtual bool monitorInfo(MonitorHandle monitor, MonitorInfo& info) = 0;
  // AdjustWindowRectEx: grows a client rectangle to the outer window rectangle.
  virtual bool adjustWindowRect(Rect& rect, std::uint32_t style, bool menu,
                                std::uint32_t exStyle) = 0;
  // MoveWindow: outer position and size.
  virtual bool moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height, bool repaint) = 0;
  // GetClientRect: (0, 0, client width, client height).
  virtual bool clientRect(WindowHandle window, Rect& rect) = 0;
  // GetWindowRect: the outer rectangle in screen coordinates.
  virtual bool windowRect(WindowHandle window, Rect& rect) = 0;
  // ShowWindow, UpdateWindow.
  virtual bool showWindow(WindowHandle window, std::int32_t command) = 0;
  virtual bool updateWindow(WindowHandle window) = 0;
  // GetWindowLongA, SetWindowLongA (the latter returns the previous value).
  virtual std::int32_t getWindowLong(WindowHandle window, std::int32_t index) = 0;
  virtual std::int32_t setWindowLong(WindowHandle window, std::int32_t index,
                                     std::int32_t value) = 0;
  // SetWindowPos.
  virtual bool setWindowPos(WindowHandle window, WindowHandle insertAfter, std::int32_t x,
                            std::int32_t y, std::int32_t width, std::int32_t height,
                            std::uint32_t flags) = 0;
  // Full screen over the given monitor rectangle, every window step of it in one call; the size
  // messages arrive before it returns. By default the Win32 steps through the calls above: no
  // styles but WS_POPUP, the new frame made topmost, then topmost over the rectangle. A backend
  // whose desktop has a full-screen state of its own asks for that instead.
  virtual void enterFullScreen(WindowHandle window, const Rect& monitor);
  // Back to the window, with the styles and outer rectangle it had when full screen was entered;
  // by default the Win32 steps: those styles, not topmost, then that rectangle.
  virtual void leaveFullScreen(WindowHandle window, std::int32_t style, std::int32_t exStyle,
                               const Rect& outer);
  // PeekMessageA(any window, no filter, PM_REMOVE): true when a message was taken.
  virtual bool peekMessage(WindowMessage& message) = 0;
  // TranslateMessage, DispatchMessageA.
  virtual void translateMessage(const WindowMessage& message) = 0;
  virtual std::intptr_t dispatchMessage(const WindowMessage& message) = 0;
  // WaitMessage: blocks until a message is queued.
  virtual bool waitMessage() = 0;
  // MsgWaitForMultipleObjects(0, NULL, FALSE, milliseconds, QS_ALLINPUT): waitObject0 as soon
  // as a message is queued, waitTimeout when none came within the time.
  virtual std::uint32_t waitMessageTimeout(std::uint32_t milliseconds) = 0;
  // PostMessageA, PostQuitMessage.
  virtual bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam) = 0;
  virtual void postQuitMessage(std::int32_t exitCode) = 0;
  // DefWindowProcA.
  virtual std::intptr_t defaultWindowProcedure(WindowHandle window, std::uint32_t message,
                                               std::uintptr_t wParam, std::intptr_t lParam) = 0;
  // MessageBoxA.
  virtual std::int32_t messageBox(WindowHandle owner, const char* text, const char* caption,
                                  std::uint32_t type) = 0;
  // GetProcessAffinityMask on the current process: false when the call fails.
  virtual bool processAffinityMask(std::uintptr_t& processMask, std::uintptr_t& systemMask) = 0;
  // SetThreadAffinityMask on the current thread (GetCurrentThread, CloseHandle around it).
  virtual void setThreadAffinityMask(std::uintptr_t mask) = 0;
  // GetVersion: major version in the low byte, minor in the next.
  virtual std::uint32_t version() = 0;
  // GetDeviceCaps(GetDC(NULL), LOGPIXELSY) with ReleaseDC; 0 when there is no screen context.
  virtual std::int32_t screenDpiY() = 0;
};

inline void WindowSystem::enterFullScreen(WindowHandle window, const Rect& monitor) {
  setWindowLong(window, windowLongExStyle, 0);
  setWindowLong(window, windowLongStyle, static_cast<std::int32_t>(stylePopup));
  setWindowPos(window, insertTopmost, 0, 0, 0, 0, positionRestyle);
  setWindowPos(window, insertTopmost, monitor.left, monitor.top, monitor.right - monitor.left,
               monitor.bottom - monitor.top, positionShowWindow);
}

inline void WindowSystem::leaveFullScreen(WindowHandle window, std::int32_t style,
                                          std::int32_t exStyle, const Rect& outer) {
  setWindowLong(window, windowLongExStyle, exStyle);
  setWindowLong(window, windowLongStyle, style);
  setWindowPos(window, insertNoTopmost, 0, 0, 0, 0, positionRestyle);
  setWindowPos(window, insertNoTopmost, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, positionShowWindow);
}

}  // namespace rollwisp
