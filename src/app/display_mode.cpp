#include "app/display_mode.hpp"

#include "app/main_window.hpp"
#include "gfx/device.hpp"
#include "scene/lens.hpp"

namespace rollwisp {

std::int32_t savedStyle = 0;
std::int32_t savedExStyle = 0;
Rect savedWindowRect;

namespace {

// Exclusive full screen shows on the monitor of the device's adapter, wherever the window is; a
// device that presents wherever its window is goes full screen on the window's monitor.
Rect fullScreenArea() {
  const MonitorHandle adapterMonitor = direct3d->getAdapterMonitor(defaultAdapter);
  MonitorInfo info;
  if (adapterMonitor != nullptr && windowSystem().monitorInfo(adapterMonitor, info) &&
      info.monitor.right > info.monitor.left && info.monitor.bottom > info.monitor.top) {
    return info.monitor;
  }
  return monitorArea(mainWindow, monitorDefaultToNearest);
}

void enterFullScreen() {
  WindowSystem& windows = windowSystem();
  savedExStyle = windows.getWindowLong(mainWindow, windowLongExStyle);
  savedStyle = windows.getWindowLong(mainWindow, windowLongStyle);
  windows.windowRect(mainWindow, savedWindowRect);

  // The size of the full-screen monitor, until the size messages of the switch report what the
  // desktop gave.
  const Rect monitor = fullScreenArea();
  clientWidth = monitor.right - monitor.left;
  clientHeight = monitor.bottom - monitor.top;
  windows.enterFullScreen(mainWindow, monitor);
  presentParams.windowed = false;
}

void leaveFullScreen() {
  // The outer size for the moment: the size messages of the switch replace it with the client
  // size.
  clientWidth = savedWindowRect.right - savedWindowRect.left;
  clientHeight = savedWindowRect.bottom - savedWindowRect.top;
  windowSystem().leaveFullScreen(mainWindow, savedStyle, savedExStyle, savedWindowRect);
  presentParams.windowed = true;
}

// The reset and lens steps of a switch, for the client size as it is now.
void fitToClient() {
  presentParams.backBufferWidth = static_cast<std::uint32_t>(clientWidth);
  presentParams.backBufferHeight = static_cast<std::uint32_t>(clientHeight);
  presentParams.presentationInterval = presentationInterval();
  presentParams.fullScreenRefreshRateInHz = presentRateDefault;

  // A failed reset leaves the device awaiting one; the main loop retries it.
  recoverDevice();
  fitLensToClient(clientWidth, clientHeight);
}

}  // namespace

void switchDisplayMode() {
  fullScreen = !fullScreen;
  if (fullScreen) {
    enterFullScreen();
  } else {
    leaveFullScreen();
  }
  // Read after the window calls: their size messages have set the client size by now.
  fitToClient();
}

void adoptDesktopFullScreen() {
  if (fullScreen) {
    return;
  }
  fullScreen = true;
  // The window is full screen already: the window system, which saw it before, brings it back
  // on leaving; the outer size saved here is replaced by the size messages of leaving.
  WindowSystem& windows = windowSystem();
  savedExStyle = windows.getWindowLong(mainWindow, windowLongExStyle);
  savedStyle = windows.getWindowLong(mainWindow, windowLongStyle);
  windows.windowRect(mainWindow, savedWindowRect);
  presentParams.windowed = false;
  fitToClient();
}

void followClientSize() {
  // The back buffer's size in the presentation is the device's: the size it was made or last
  // reset with (a size of 0 at creation is filled in with the client's).
  const bool fitted = static_cast<std::uint32_t>(clientWidth) == presentParams.backBufferWidth &&
                      static_cast<std::uint32_t>(clientHeight) == presentParams.backBufferHeight;
  if (clientWidth <= 0 || clientHeight <= 0 || fitted) {
    return;
  }
  fitToClient();
}

void resetDisplayModeState() {
  savedStyle = 0;
  savedExStyle = 0;
  savedWindowRect = Rect{};
}

}  // namespace rollwisp
