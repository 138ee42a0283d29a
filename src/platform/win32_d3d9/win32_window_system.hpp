/*
 * Declares the Win32 implementation of the portable window interface, which WinMain creates and
 * hands to the program inside Platform. It has no data members: windows are named by the handles
 * passed in, and the registered window procedure is kept at file level in the source file. Typical
 * use runs from registerClass through createWindow and the message loop to unregisterClass.
 */
#pragma once
// The window-and-process services on Win32: each operation is the Win32 call it is named after.
// Full screen keeps the seam's own steps, which are these calls in Win32's order.

#include "base/window_system.hpp"

namespace rollwisp::win32_d3d9 {

// Copies of this object would be interchangeable, yet two could not serve two window classes,
// because the stored procedure belongs to the process.
class Win32WindowSystem final : public WindowSystem {
 public:
  std::uint16_t registerClass(const WindowClass& windowClass) override;
  bool unregisterClass(const char* className, InstanceHandle instance) override;
  WindowHandle createWindow(std::uint32_t exStyle, const char* className, const char* title,
                            std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, InstanceHandle instance) override;
  std::int32_t systemMetric(std::int32_t index) override;
  MonitorHandle monitorFromWindow(WindowHandle window, std::uint32_t flags) override;
  // Fill-in results such as info are meaningful only when the method returns true.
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
  // False means an empty queue, not an error; the loop can then render a frame or wait.
  bool peekMessage(WindowMessage& message) override;
  void translateMessage(const WindowMessage& message) override;
  std::intptr_t dispatchMessage(const WindowMessage& message) override;
  bool waitMessage() override;
  // Wakes at the first message or after the given milliseconds, whichever comes first, which suits
  // a loop that must also keep time.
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
  // The packed Win32 version number, not a plain one; take it apart byte by byte before comparing.
  std::uint32_t version() override;
  std::int32_t screenDpiY() override;
};

}  // namespace rollwisp::win32_d3d9
