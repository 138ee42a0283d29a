#pragma once
// Opaque platform handles and the result code type that every seam to the platform shares.

#include <cstdint>

namespace rollwisp {

struct WindowTag;
struct InstanceTag;
struct MonitorTag;

// A window (HWND on Win32); null is the empty handle.
using WindowHandle = WindowTag*;
// A program instance (HINSTANCE on Win32).
using InstanceHandle = InstanceTag*;
// A display monitor (HMONITOR on Win32); null is no monitor.
using MonitorHandle = MonitorTag*;

// Platform result code: negative means failure.
using HResult = std::int32_t;
inline constexpr HResult okResult = 0;
inline constexpr HResult failResult = static_cast<HResult>(0x80004005);

inline constexpr bool failed(HResult result) {
  return result < 0;
}

}  // namespace rollwisp
