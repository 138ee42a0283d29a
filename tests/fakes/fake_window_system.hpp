#pragma once
// A fake of the window-and-process seam that behaves like Win32 where the program relies on it:
// a message queue, one window whose outer and client rectangles follow its style, size and
// activation messages delivered synchronously to the registered procedure (from moveWindow,
// setWindowPos and showWindow, as Win32 does), the default procedure destroying the window on a
// close message, and records of every call that the tests look at. Full screen takes the Win32
// steps of the seam, or, when asked, the way of a desktop with a full-screen state of its own.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/window_system.hpp"

namespace rollwisp {

class FakeWindowSystem : public WindowSystem {
 public:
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

  // Sends a message to the registered procedure now, as SendMessage would.
  std::intptr_t send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  // lParam of a size message.
  static std::intptr_t packSize(std::int32_t width, std::int32_t height);

  // The one window this fake hands out.
  const WindowHandle window = reinterpret_cast<WindowHandle>(std::intptr_t{0x1000});

  // Results and environment.
  std::uint16_t classAtom = 0xC001;  // 0 makes registration fail
  bool createSucceeds = true;
  std::int32_t screenWidth = 1920;
  std::int32_t screenHeight = 1080;
  // The monitors, the primary first; none: one monitor over the screen above.
  std::vector<Rect> monitors;
  // Monitors that monitorInfo does not know.
  bool monitorInfoFails = false;
  // Frame of a window with a caption and border: added around the client area.
  Rect frame{3, 26, 3, 3};
  bool affinityCallSucceeds = true;
  std::uintptr_t processMask = 0b1111;
  std::uintptr_t systemMask = 0b1111;
  std::uint32_t systemVersion = 0x0A;  // major 10, minor 0
  std::int32_t dpiY = 96;
  // Full screen as the desktop's own state: the styles stay, no position calls are made, the
  // window covers the screen without its frame and comes back to the rectangle it left.
  bool desktopFullScreen = false;
  // Runs when the class is unregistered, before the call returns.
  std::function<void()> onUnregister;
  // Runs when a message box is shown, before the call returns.
  std::function<void()> onMessageBox;
  // Runs on every waitMessage and waitMessageTimeout; a test queues what the user does while the
  // window is inactive.
  std::function<void()> onWait;
  // A loop that waits this often without anything being queued fails the test instead of hanging.
  int waitLimit = 1000;

  // What the program did.
  std::vector<WindowClass> registeredClasses;
  std::vector<std::string> unregisteredClasses;
  struct Creation {
    std::uint32_t exStyle = 0;
    std::string className;
    std::string title;
    std::uint32_t style = 0;
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    InstanceHandle instance = nullptr;
  };
  std::vector<Creation> creations;
  struct Move {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    bool repaint = false;
  };
  std::vector<Move> moves;
  struct Position {
    WindowHandle insertAfter = nullptr;
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    std::uint32_t flags = 0;
  };
  std::vector<Position> positions;
  struct FullScreenCall {
    bool enter = false;
    Rect monitor;                         // entering
    std::int32_t style = 0, exStyle = 0;  // leaving
    Rect outer;                           // leaving
  };
  std::vector<FullScreenCall> fullScreenCalls;
  std::vector<std::int32_t> showCommands;
  int updates = 0;
  int translations = 0;
  int waits = 0;
  // The time each waitMessageTimeout was given.
  std::vector<std::uint32_t> timedWaits;
  std::vector<WindowMessage> posted;
  std::vector<WindowMessage> delivered;  // every message that reached the procedure
  std::vector<WindowMessage> defaulted;  // every message passed to the default procedure
  struct Box {
    WindowHandle owner = nullptr;
    std::string text;
    std::string caption;
    std::uint32_t type = 0;
  };
  std::vector<Box> messageBoxes;
  std::vector<std::uintptr_t> threadMasks;

  // The window.
  bool exists = false;
  bool destroyed = false;
  bool visible = false;
  bool active = false;
  bool minimized = false;
  bool topmost = false;
  bool inDesktopFullScreen = false;
  Rect outer;
  std::int32_t clientW = 0;
  std::int32_t clientH = 0;
  std::map<std::int32_t, std::int32_t> windowLongs;
  std::deque<WindowMessage> queue;

 private:
  // The client size that the outer rectangle leaves with the current style; a size message
  // when it changed.
  void updateClient();
  bool hasFrame() const;
  std::vector<Rect> monitorRects() const;

  WindowProcedure procedure_ = nullptr;
  Rect desktopWindowed_;
};

}  // namespace rollwisp
