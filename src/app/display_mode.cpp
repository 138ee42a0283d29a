#include "app/display_mode.hpp"

#include "app/main_window.hpp"
#include "gfx/device.hpp"
#include "scene/lens.hpp"

namespace rollwisp {

std::int32_t savedStyle = 0;
std::int32_t savedExStyle = 0;
Rect savedWindowRect;

namespace {

void enterFullScreen() {
  WindowSystem& windows = windowSystem();
  savedExStyle = windows.getWindowLong(mainWindow, windowLongExStyle);
  savedStyle = windows.getWindowLong(mainWindow, windowLongStyle);
  windows.windowRect(mainWindow, savedWindowRect);

  // The screen's size, until the size messages of the switch report the client's.
  clientWidth = windows.systemMetric(metricScreenWidth);
  clientHeight = windows.systemMetric(metricScreenHeight);
  windows.enterFullScreen(mainWindow, clientWidth, clientHeight);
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

}  // namespace

void switchDisplayMode() {
  fullScreen = !fullScreen;
  if (fullScreen) {
    enterFullScreen();
  } else {
    leaveFullScreen();
  }
  // Read after the window calls: their size messages have set the client size by now.
  presentParams.backBufferWidth = static_cast<std::uint32_t>(clientWidth);
  presentParams.backBufferHeight = static_cast<std::uint32_t>(clientHeight);
  presentParams.presentationInterval = presentationInterval();
  presentParams.fullScreenRefreshRateInHz = presentRateDefault;

  // A failed reset leaves the device awaiting one; the main loop retries it every pass.
  recoverDevice();
  fitLensToClient(clientWidth, clientHeight);
}

void resetDisplayModeState() {
  savedStyle = 0;
  savedExStyle = 0;
  savedWindowRect = Rect{};
}

}  // namespace rollwisp
