#include "app/display_mode.hpp"

#include "app/main_window.hpp"
#include "gfx/device.hpp"
#include "scene/lens.hpp"

namespace rollwisp {

std::int32_t savedStyle = 0;
std::int32_t savedExStyle = 0;
Rect savedWindowRect;

namespace {

// Apply the new frame styles (and the topmost order) without moving or sizing.
constexpr std::uint32_t restyleFlags =
    positionNoSize | positionNoMove | positionFrameChanged | positionShowWindow;

void enterFullScreen() {
  WindowSystem& windows = windowSystem();
  savedExStyle = windows.getWindowLong(mainWindow, windowLongExStyle);
  savedStyle = windows.getWindowLong(mainWindow, windowLongStyle);
  windows.windowRect(mainWindow, savedWindowRect);

  windows.setWindowLong(mainWindow, windowLongExStyle, 0);
  windows.setWindowLong(mainWindow, windowLongStyle, static_cast<std::int32_t>(stylePopup));
  windows.setWindowPos(mainWindow, insertTopmost, 0, 0, 0, 0, restyleFlags);

  clientWidth = windows.systemMetric(metricScreenWidth);
  clientHeight = windows.systemMetric(metricScreenHeight);
  windows.setWindowPos(mainWindow, insertTopmost, 0, 0, clientWidth, clientHeight,
                       positionShowWindow);
  presentParams.windowed = false;
}

void leaveFullScreen() {
  WindowSystem& windows = windowSystem();
  windows.setWindowLong(mainWindow, windowLongExStyle, savedExStyle);
  windows.setWindowLong(mainWindow, windowLongStyle, savedStyle);
  windows.setWindowPos(mainWindow, insertNoTopmost, 0, 0, 0, 0, restyleFlags);

  // The outer size for the moment: the size message of the move below replaces it with the
  // client size.
  clientWidth = savedWindowRect.right - savedWindowRect.left;
  clientHeight = savedWindowRect.bottom - savedWindowRect.top;
  windows.setWindowPos(mainWindow, insertNoTopmost, savedWindowRect.left, savedWindowRect.top,
                       clientWidth, clientHeight, positionShowWindow);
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
