#pragma once
// What every window system that stands in for Win32 does alike: it keeps the window classes and
// the thread's posted messages as Win32 does, translates nothing (the program reads keys as
// states) and reports the same Windows version. A backend derives from it and adds its
// platform's windows, events and calls.

#include <cstdint>

#include "base/window_system.hpp"
#include "window_bookkeeping.hpp"

namespace rollwisp::win32_shape {

class StandInWindowSystem : public WindowSystem {
 public:
  std::uint16_t registerClass(const WindowClass& windowClass) final;
  bool unregisterClass(const char* className, InstanceHandle instance) final;
  void translateMessage(const WindowMessage& message) final;
  // To a window of this system, or to none (the thread).
  bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                   std::intptr_t lParam) final;
  void postQuitMessage(std::int32_t exitCode) final;
  std::uint32_t version() final;

 protected:
  // A window of this system that has not been destroyed.
  virtual bool knows(WindowHandle window) = 0;

  WindowClassTable classes_;
  PostedMessages posted_;
};

}  // namespace rollwisp::win32_shape
