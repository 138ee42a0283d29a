#pragma once
// The one top-level window: its class record, creation at half the monitor it starts on, the
// window procedure that tracks client size, activity and what needs painting and follows a
// desktop out of full screen, and pinning the main thread to one processor.

#include <cstdint>

#include "base/platform_types.hpp"
#include "base/window_state.hpp"
#include "base/window_system.hpp"

namespace rollwisp {

inline constexpr char windowClassName[] = "D3D9WindowClass";
inline constexpr char windowTitle[] = "Rollwisp";
// CS_VREDRAW | CS_HREDRAW | CS_OWNDC.
inline constexpr std::uint32_t windowClassStyle = 0x23;
// WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX: no sizing
// border, no maximise box.
inline constexpr std::uint32_t windowStyle = 0x06CA0000u;
// WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE.
inline constexpr std::uint32_t windowExStyle = 0x300u;
// IDI_APPLICATION and IDC_ARROW.
inline constexpr std::uint32_t stockApplicationIcon = 32512;
inline constexpr std::uint32_t stockArrowCursor = 32512;

extern bool appActive;
extern bool fullScreen;
// The window shows something other than the last frame drawn (it was shown, exposed or resized)
// and no frame has been presented since.
extern bool paintPending;
extern WindowClass mainWindowClass;

// The class record of the main window for the given instance.
WindowClass describeWindowClass(InstanceHandle instance);
// The rectangle of the window's monitor (MonitorFromWindow with the flags); the whole screen
// when the platform cannot tell.
Rect monitorArea(WindowHandle window, std::uint32_t flags);
// Creates the hidden window with its client area at half the monitor it starts on (the
// primary), centred on it; records the client size. Null when the window cannot be created.
WindowHandle createMainWindow(const WindowClass& windowClass);
std::intptr_t windowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam);
// Keeps the main thread on the lowest-numbered processor the process may use.
void pinToOneProcessor();

// Back to the state at program start (tests).
void resetMainWindowState();

}  // namespace rollwisp
