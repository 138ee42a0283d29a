#pragma once
// The window-and-process services of a desktop without a screen: the template of what a backend
// gives the shell (docs/backends.md). The one window lives in this object alone; the calls that
// size it deliver their size message before they return, showing it activates it, and the
// person at this desktop is standard input: when it ends, the window is closed, as its close
// button would close it. Everything Win32 keeps of classes, styles and posted messages comes from
// the Win32 stand-in (win32_shape/).

#include <cstdint>

#include "base/window_system.hpp"
#include "win32_shape/key_latch.hpp"
#include "win32_shape/stand_in_window_system.hpp"

namespace rollwisp::null {

class NullWindowSystem final : public win32_shape::StandInWindowSystem {
 public:
  // A screen of the given size in pixels. A backend with keys latches them into keys, which must
  // outlive it; standard input gives none, so this one only tells the latch of focus losses.
  NullWindowSystem(win32_shape::KeyLatch& keys, std::int32_t screenWidth,
                   std::int32_t screenHeight);

  // Classes and windows.
  WindowHandle createWindow(std::uint32_t exStyle, const char* className, const char* title,
                            std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, InstanceHandle instance) override;
  // The screen and its one monitor.
  std::int32_t systemMetric(std::int32_t index) override;
  MonitorHandle monitorFromWindow(WindowHandle window, std::uint32_t flags) override;
  bool monitorInfo(MonitorHandle monitor, MonitorInfo& info) override;
  // Placement: no frame, so the outer rectangle is the client area.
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
  // Messages.
  bool peekMessage(WindowMessage& message) override;
  std::intptr_t dispatchMessage(const WindowMessage& message) override;
  bool waitMessage() override;
  std::uint32_t waitMessageTimeout(std::uint32_t milliseconds) override;
  std::intptr_t defaultWindowProcedure(WindowHandle window, std::uint32_t message,
                                       std::uintptr_t wParam, std::intptr_t lParam) override;
  // The process.
  std::int32_t messageBox(WindowHandle owner, const char* text, const char* caption,
                          std::uint32_t type) override;
  bool processAffinityMask(std::uintptr_t& processMask, std::uintptr_t& systemMask) override;
  void setThreadAffinityMask(std::uintptr_t mask) override;
  std::int32_t screenDpiY() override;

  // The window while it is active, else none: the foreground window, which the keyboard follows.
  WindowHandle focusedWindow() const;

 private:
  struct WindowRecord {
    WindowProcedure procedure = nullptr;
    win32_shape::WindowStyles styles;
    Rect client;
    bool created = false;
    bool shown = false;
    bool active = false;
    bool destroyed = false;
  };

  bool knows(WindowHandle window) override { return find(window) != nullptr; }
  WindowRecord* find(WindowHandle window);
  // The client rectangle in screen coordinates; the size message when its size changed.
  void placeClient(const Rect& client);
  void sendSize();
  std::intptr_t send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  void destroyWindow();
  // Waits up to the given time (negative: for ever) for standard input to say something; when it
  // has ended, the person has left, and the window gets its close message.
  void listen(int milliseconds);

  win32_shape::KeyLatch& keys_;
  std::int32_t screenWidth_;
  std::int32_t screenHeight_;
  WindowRecord record_;
  bool inputEnded_ = false;
};

}  // namespace rollwisp::null
