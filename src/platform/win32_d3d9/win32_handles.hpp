#pragma once
// The portable opaque handles are the Win32 handles themselves, reinterpreted.

#include <windows.h>

#include "base/platform_types.hpp"

namespace rollwisp::win32_d3d9 {

inline HWND toHwnd(WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}

inline WindowHandle toWindowHandle(HWND window) {
  return reinterpret_cast<WindowHandle>(window);
}

inline HINSTANCE toHinstance(InstanceHandle instance) {
  return reinterpret_cast<HINSTANCE>(instance);
}

inline InstanceHandle toInstanceHandle(HINSTANCE instance) {
  return reinterpret_cast<InstanceHandle>(instance);
}

}  // namespace rollwisp::win32_d3d9
