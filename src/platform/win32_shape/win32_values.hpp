#pragma once
// Values that Win32 answers with, or takes, and that only the backends standing in for it use:
// the portable shell never names them.

#include <cstdint>

#include "base/platform_types.hpp"

namespace rollwisp::win32_shape {

// GetVersion: Windows 7 (6.1), so that the font quality the shell picks from it is the one the
// OpenGL font draws.
inline constexpr std::uint32_t reportedVersion = 6u | (1u << 8);
// MessageBoxA's answer when the box was closed with its one button (IDOK).
inline constexpr std::int32_t messageBoxOk = 1;
// ShowWindow's SW_HIDE.
inline constexpr std::int32_t showHide = 0;
// WM_ACTIVATE's wParam for a window that is minimised and inactive: the high half is set.
inline constexpr std::uintptr_t activeMinimised = 0x00010000u;
// E_INVALIDARG and E_HANDLE.
inline constexpr HResult invalidParameter = static_cast<HResult>(0x80070057);
inline constexpr HResult invalidHandle = static_cast<HResult>(0x80070006);

// WM_SIZE's lParam: the client width in the low 16 bits, the height in the 16 above.
inline constexpr std::intptr_t sizeParameter(std::int32_t width, std::int32_t height) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(width) & 0xFFFFu) |
                                    ((static_cast<std::uint32_t>(height) & 0xFFFFu) << 16));
}

}  // namespace rollwisp::win32_shape
