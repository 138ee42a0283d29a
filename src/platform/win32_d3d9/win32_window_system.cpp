/*
 * Carries out the portable window, message and process operations by converting handles,
 * rectangles and messages to their Win32 forms and calling the ANSI functions. Control also runs
 * the other way: registerClass stores the portable procedure in a file-level pointer, and the
 * thunk passes it the messages that Win32 delivers during createWindow and dispatchMessage. A
 * class has to be registered before its window is created; after that the message loop peeks,
 * translates and dispatches. Failures come back as plain return values, without the Win32 error
 * code.
 */
#include "win32_window_system.hpp"

#include <windows.h>

#include "win32_handles.hpp"

namespace rollwisp::win32_d3d9 {

namespace {

// The portable procedure of the registered class. Win32 calls the thunk below, which converts
// the arguments; one class is registered per process, and it already receives messages from
// inside CreateWindowExA, so the procedure has to be reachable without a window.
WindowProcedure registeredProcedure = nullptr;

// The null check keeps the thunk usable without a stored procedure: the message then gets the
// Win32 default handling.
LRESULT CALLBACK windowProcedureThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (registeredProcedure == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  return registeredProcedure(toWindowHandle(window), message, wParam, lParam);
}

RECT toRect(const Rect& rect) {
  return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

Rect fromRect(const RECT& rect) {
  return Rect{rect.left, rect.top, rect.right, rect.bottom};
}

// The time and cursor position of the MSG stay zero, because peekMessage keeps only these four
// fields.
MSG toMsg(const WindowMessage& message) {
  MSG msg{};
  msg.hwnd = toHwnd(message.window);
  msg.message = message.message;
  msg.wParam = message.wParam;
  msg.lParam = message.lParam;
  return msg;
}

}  // namespace

// Returns the class atom, or 0 on failure. The procedure is stored before the class exists, so no
// message can reach the thunk ahead of it. Registering another class would redirect the windows of
// the first one too, since they share the pointer.
std::uint16_t Win32WindowSystem::registerClass(const WindowClass& windowClass) {
  registeredProcedure = windowClass.procedure;
  WNDCLASSEXA record{};
  // The portable record gives the 32-bit size of WNDCLASSEXA; the call wants this build's own.
  record.cbSize = sizeof(WNDCLASSEXA);
  record.style = windowClass.style;
  record.lpfnWndProc = windowProcedureThunk;
  record.cbClsExtra = windowClass.classExtraBytes;
  record.cbWndExtra = windowClass.windowExtraBytes;
  record.hInstance = toHinstance(windowClass.instance);
  // A null instance selects the system's stock icons and cursors, which are named by number
  // instead of by string.
  record.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(windowClass.stockIcon));
  record.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(windowClass.stockCursor));
  // Without a background brush Windows does not erase the client area, so it does not flash
  // between rendered frames.
  record.hbrBackground = nullptr;
  record.lpszMenuName = nullptr;
  record.lpszClassName = windowClass.className;
  record.hIconSm = nullptr;
  return RegisterClassExA(&record);
}

// Win32 refuses this while a window of the class still exists, so windows have to be destroyed
// first.
bool Win32WindowSystem::unregisterClass(const char* className, InstanceHandle instance) {
  return UnregisterClassA(className, toHinstance(instance)) != FALSE;
}

// Makes a top-level window with no parent, menu or creation parameter; the handle is null on
// failure. The window procedure already runs before this returns, so it cannot rely on the caller
// having stored the handle.
WindowHandle Win32WindowSystem::createWindow(std::uint32_t exStyle, const char* className,
                                             const char* title, std::uint32_t style, std::int32_t x,
                                             std::int32_t y, std::int32_t width,
                                             std::int32_t height, InstanceHandle instance) {
  return toWindowHandle(CreateWindowExA(exStyle, className, title, style, x, y, width, height,
                                        nullptr, nullptr, toHinstance(instance), nullptr));
}

std::int32_t Win32WindowSystem::systemMetric(std::int32_t index) {
  return GetSystemMetrics(index);
}

// The flags decide what comes back when the window touches no monitor: null, the primary one or
// the nearest one.
MonitorHandle Win32WindowSystem::monitorFromWindow(WindowHandle window, std::uint32_t flags) {
  return reinterpret_cast<MonitorHandle>(MonitorFromWindow(toHwnd(window), flags));
}

bool Win32WindowSystem::monitorInfo(MonitorHandle monitor, MonitorInfo& info) {
  MONITORINFO record{};
  // GetMonitorInfoA fails unless the size is filled in first. On failure info keeps its old
  // contents.
  record.cbSize = sizeof(record);
  if (GetMonitorInfoA(reinterpret_cast<HMONITOR>(monitor), &record) == FALSE) {
    return false;
  }
  info.monitor = fromRect(record.rcMonitor);
  info.work = fromRect(record.rcWork);
  info.flags = record.dwFlags;
  return true;
}

// Turns a wanted client rectangle into the outer one in place. With 8-pixel borders and a 31-pixel
// top, {0, 0, 800, 600} becomes {-8, -31, 808, 608}, so the window size is right minus left, 816,
// by bottom minus top, 639.
bool Win32WindowSystem::adjustWindowRect(Rect& rect, std::uint32_t style, bool menu,
                                         std::uint32_t exStyle) {
  RECT outer = toRect(rect);
  const BOOL ok = AdjustWindowRectEx(&outer, style, menu ? TRUE : FALSE, exStyle);
  rect = fromRect(outer);
  return ok != FALSE;
}

bool Win32WindowSystem::moveWindow(WindowHandle window, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t height, bool repaint) {
  return MoveWindow(toHwnd(window), x, y, width, height, repaint ? TRUE : FALSE) != FALSE;
}

// In client coordinates, so left and top are 0. The record starts zeroed and is copied out even on
// failure, which then yields an empty rectangle unless the caller checks the result.
bool Win32WindowSystem::clientRect(WindowHandle window, Rect& rect) {
  RECT client{};
  const BOOL ok = GetClientRect(toHwnd(window), &client);
  rect = fromRect(client);
  return ok != FALSE;
}

// In screen coordinates, frame included, unlike clientRect.
bool Win32WindowSystem::windowRect(WindowHandle window, Rect& rect) {
  RECT outer{};
  const BOOL ok = GetWindowRect(toHwnd(window), &outer);
  rect = fromRect(outer);
  return ok != FALSE;
}

// The result tells whether the window was visible before the call, not whether the call succeeded.
bool Win32WindowSystem::showWindow(WindowHandle window, std::int32_t command) {
  return ShowWindow(toHwnd(window), command) != FALSE;
}

bool Win32WindowSystem::updateWindow(WindowHandle window) {
  return UpdateWindow(toHwnd(window)) != FALSE;
}

std::int32_t Win32WindowSystem::getWindowLong(WindowHandle window, std::int32_t index) {
  return GetWindowLongA(toHwnd(window), index);
}

// Returns the previous value, where 0 can mean either failure or a value that was 0. A changed
// frame style shows only after setWindowPos with the frame-changed flag.
std::int32_t Win32WindowSystem::setWindowLong(WindowHandle window, std::int32_t index,
                                              std::int32_t value) {
  return SetWindowLongA(toHwnd(window), index, value);
}

// insertAfter may also be one of the special Win32 ordering values, such as HWND_TOPMOST, cast to
// a handle.
bool Win32WindowSystem::setWindowPos(WindowHandle window, WindowHandle insertAfter, std::int32_t x,
                                     std::int32_t y, std::int32_t width, std::int32_t height,
                                     std::uint32_t flags) {
  return SetWindowPos(toHwnd(window), toHwnd(insertAfter), x, y, width, height, flags) != FALSE;
}

// Never blocks. The null window filter takes messages of all the thread's windows and those sent
// to the thread itself, WM_QUIT included. WM_QUIT also returns true, so the caller has to look for
// it.
bool Win32WindowSystem::peekMessage(WindowMessage& message) {
  MSG msg{};
  if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) == FALSE) {
    return false;
  }
  message = WindowMessage{toWindowHandle(msg.hwnd), msg.message, msg.wParam, msg.lParam};
  return true;
}

// Call before dispatchMessage: key presses are turned into character messages, which are posted to
// the queue and arrive through a later peek.
void Win32WindowSystem::translateMessage(const WindowMessage& message) {
  const MSG msg = toMsg(message);
  TranslateMessage(&msg);
}

std::intptr_t Win32WindowSystem::dispatchMessage(const WindowMessage& message) {
  const MSG msg = toMsg(message);
  return DispatchMessageA(&msg);
}

// Sleeps until new input arrives. Messages that an earlier peek has seen but left queued do not
// wake it, so the queue should be drained first.
bool Win32WindowSystem::waitMessage() {
  return WaitMessage() != FALSE;
}

// With no handles to wait for, 0 means that input is waiting and WAIT_TIMEOUT that the time ran
// out.
std::uint32_t Win32WindowSystem::waitMessageTimeout(std::uint32_t milliseconds) {
  return MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
}

bool Win32WindowSystem::postMessage(WindowHandle window, std::uint32_t message,
                                    std::uintptr_t wParam, std::intptr_t lParam) {
  return PostMessageA(toHwnd(window), message, wParam, lParam) != FALSE;
}

// Only queues WM_QUIT, with the exit code in its wParam; the loop ends when it reads that message.
void Win32WindowSystem::postQuitMessage(std::int32_t exitCode) {
  PostQuitMessage(exitCode);
}

std::intptr_t Win32WindowSystem::defaultWindowProcedure(WindowHandle window, std::uint32_t message,
                                                        std::uintptr_t wParam,
                                                        std::intptr_t lParam) {
  return DefWindowProcA(toHwnd(window), message, wParam, lParam);
}

std::int32_t Win32WindowSystem::messageBox(WindowHandle owner, const char* text,
                                           const char* caption, std::uint32_t type) {
  // A debugger (or Wine's debugstr channel) sees the text even where nobody reads the box.
  OutputDebugStringA(text);
  return MessageBoxA(toHwnd(owner), text, caption, type);
}

// Each set bit is one processor. Both outputs keep their old values on failure.
bool Win32WindowSystem::processAffinityMask(std::uintptr_t& processMask,
                                            std::uintptr_t& systemMask) {
  const HANDLE process = GetCurrentProcess();
  DWORD_PTR processBits = 0;
  DWORD_PTR systemBits = 0;
  if (GetProcessAffinityMask(process, &processBits, &systemBits) == FALSE) {
    return false;
  }
  processMask = processBits;
  systemMask = systemBits;
  CloseHandle(process);
  return true;
}

// The mask has to be a subset of the process mask: with process mask 0b0110, 0b0010 pins the
// thread to processor 1, while 0b1000 is refused and changes nothing. The caller is not told which
// happened.
void Win32WindowSystem::setThreadAffinityMask(std::uintptr_t mask) {
  const HANDLE thread = GetCurrentThread();
  if (thread == INVALID_HANDLE_VALUE) {
    return;
  }
  SetThreadAffinityMask(thread, mask);
  CloseHandle(thread);
}

// The lowest byte is the major version and the next one the minor: 0x0105 in the low word means
// 5.1. chooseFontQuality takes the value apart this way.
std::uint32_t Win32WindowSystem::version() {
#ifdef _MSC_VER
#pragma warning(suppress : 4996)  // newer SDKs deprecate GetVersion; the font quality needs it
#endif
  return GetVersion();
}

// createOverlayFont turns this into a pixel height: 96 gives 960 / -72 = -13. A result of 0 means
// there was no screen context.
std::int32_t Win32WindowSystem::screenDpiY() {
  const HDC screen = GetDC(nullptr);
  if (screen == nullptr) {
    return 0;
  }
  const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpiY;
}

}  // namespace rollwisp::win32_d3d9
