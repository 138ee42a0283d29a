#include "app/main_window.hpp"

#include "app/display_mode.hpp"

namespace rollwisp {

bool appActive = false;
bool fullScreen = false;
bool paintPending = false;
WindowClass mainWindowClass;

WindowClass describeWindowClass(InstanceHandle instance) {
  WindowClass record;
  record.size = 48;
  record.style = windowClassStyle;
  record.procedure = windowProc;
  record.classExtraBytes = 0;
  record.windowExtraBytes = 0;
  record.instance = instance;
  record.stockIcon = stockApplicationIcon;
  record.stockCursor = stockArrowCursor;
  record.className = windowClassName;
  return record;
}

Rect monitorArea(WindowHandle window, std::uint32_t flags) {
  WindowSystem& windows = windowSystem();
  MonitorInfo info;
  const MonitorHandle monitor = windows.monitorFromWindow(window, flags);
  if (monitor != nullptr && windows.monitorInfo(monitor, info) &&
      info.monitor.right > info.monitor.left && info.monitor.bottom > info.monitor.top) {
    return info.monitor;
  }
  return Rect{0, 0, windows.systemMetric(metricScreenWidth),
              windows.systemMetric(metricScreenHeight)};
}

WindowHandle createMainWindow(const WindowClass& windowClass) {
  WindowSystem& windows = windowSystem();
  const WindowHandle window = windows.createWindow(windowExStyle, windowClassName, windowTitle,
                                                   windowStyle, 0, 0, 0, 0, windowClass.instance);
  if (window == nullptr) {
    return nullptr;
  }

  // Half of one monitor, centred on it: a screen that spans several would put the window
  // across their seam.
  const Rect monitor = monitorArea(window, monitorDefaultToPrimary);
  const std::int32_t monitorW = monitor.right - monitor.left;
  const std::int32_t monitorH = monitor.bottom - monitor.top;
  const std::int32_t halfW = monitorW / 2;
  const std::int32_t halfH = monitorH / 2;
  const std::int32_t left = monitor.left + (monitorW - halfW) / 2;
  const std::int32_t top = monitor.top + (monitorH - halfH) / 2;

  Rect rect{left, top, left + halfW, top + halfH};
  windows.adjustWindowRect(rect, windowStyle, false, windowExStyle);
  windows.moveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     true);

  Rect client;
  windows.clientRect(window, client);
  clientWidth = client.right - client.left;
  clientHeight = client.bottom - client.top;
  return window;
}

std::intptr_t windowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam) {
  WindowSystem& windows = windowSystem();
  switch (message) {
    case messageDestroy:
      windows.postQuitMessage(0);
      return 0;
    case messageSize: {
      const auto packed = static_cast<std::uintptr_t>(lParam);
      clientWidth = static_cast<std::int32_t>(packed & 0xFFFFu);
      clientHeight = static_cast<std::int32_t>((packed >> 16) & 0xFFFFu);
      // What a resized window shows until it is drawn again is the desktop's guess.
      paintPending = true;
      break;
    }
    case messagePaint:
      // Drawn by the loop, which presents a frame even while the window is inactive; the
      // default procedure marks the window painted.
      paintPending = true;
      break;
    case messageFullScreenEnded:
      // The desktop has left full screen already; the window, the device and the lens follow.
      if (fullScreen) {
        switchDisplayMode();
      }
      break;
    case messageFullScreenStarted:
      adoptDesktopFullScreen();
      break;
    case messageActivate:
      // The whole wParam is compared: a minimised window's activation carries a non-zero high
      // half and leaves the flag as it is.
      if (wParam == activeInactive) {
        // An exclusive full-screen window must get out of the way of the one taking over.
        if (fullScreen) {
          windows.showWindow(window, showMinimize);
        }
        appActive = false;
      } else if (wParam == activeActive || wParam == activeClickActive) {
        appActive = true;
      }
      break;
    default:
      break;
  }
  return windows.defaultWindowProcedure(window, message, wParam, lParam);
}

void pinToOneProcessor() {
  WindowSystem& windows = windowSystem();
  std::uintptr_t processMask = 0;
  std::uintptr_t systemMask = 0;
  if (!windows.processAffinityMask(processMask, systemMask)) {
    return;
  }
  if (processMask != 0) {
    // The lowest set bit: mask AND its two's-complement negation.
    const std::uintptr_t lowestBit = processMask & (~processMask + 1u);
    windows.setThreadAffinityMask(lowestBit);
  }
}

void resetMainWindowState() {
  appActive = false;
  fullScreen = false;
  paintPending = false;
  mainWindowClass = WindowClass{};
}

}  // namespace rollwisp
