#include "app/main_loop.hpp"

#include <exception>
#include <string>

#include "app/command_keys.hpp"
#include "app/display_mode.hpp"
#include "app/main_window.hpp"
#include "app/platform.hpp"
#include "base/start_up_phases.hpp"
#include "camera/chase_camera.hpp"
#include "gfx/device.hpp"
#include "input/key_input.hpp"
#include "motion/ball_driving.hpp"
#include "motion/frame_timer.hpp"
#include "scene/content.hpp"
#include "scene/lag_graph.hpp"
#include "scene/scene_render.hpp"

namespace rollwisp {

namespace {

// A start-up that did not get as far as the message loop.
constexpr int startUpFailedExitCode = 1;
// How long a pass that could not reset the device waits for a message before it tries again:
// the device may stay unusable for a while, and no message need come to say when it is back.
constexpr std::uint32_t resetRetryMilliseconds = 100;

// Every graphics object is given back before the box shows: the Direct3D runtime's worker
// thread (Wine's command stream) then ends while a person reads the box. Ending as the process
// exits, it could take the process down with its own exit code, 0, instead of the failure's.
void showStartUpError(const char* text) {
  releaseGraphics();
  windowSystem().messageBox(nullptr, text, "Error", messageBoxIconError);
}

// Fits the back buffer to the client, resets the device when it asks for that and draws the
// scene as it stands; false when the device could not be reset, and nothing was drawn.
bool presentFrame() {
  followClientSize();
  // A lost device is drawn to all the same; its draws have no effect until it can be reset.
  if (device->testCooperativeLevel() == deviceNotReset && !recoverDevice()) {
    return false;
  }
  drawFrame();
  paintPending = false;
  return true;
}

}  // namespace

bool startUp() {
  bool created = false;
  {
    const StartUpPhase phase("device");
    created = createDevice();
  }
  if (!created) {
    showStartUpError("Direct3D initialization failed!");
    return false;
  }
  try {
    const StartUpPhase phase("content");
    loadContent();
    return true;
  } catch (const std::exception& error) {
    const std::string text = std::string("Application initialization failed!\n\n") + error.what();
    showStartUpError(text.c_str());
    return false;
  }
}

void stepFrame(float elapsedSeconds) {
  KeyInput::instance().poll();
  handleCommandKeys();
  countFrame(elapsedSeconds);
  driveBall(elapsedSeconds);
  lagGraph.history.add(elapsedSeconds, camera.lagBehindRigid());
}

bool runActivePass() {
  {
    const StartUpPhase phase("first frame");
    stepFrame(measureElapsed());
    if (!presentFrame()) {
      return false;
    }
  }
  // Once, after the first frame drawn, in a build that times the start-up.
  reportStartUpPhases();
  return true;
}

int runMessageLoop() {
  WindowSystem& windows = windowSystem();
  for (;;) {
    WindowMessage message;
    while (windows.peekMessage(message)) {
      if (message.message == messageQuit) {
        return static_cast<int>(message.wParam);
      }
      windows.translateMessage(message);
      windows.dispatchMessage(message);
    }
    // An inactive window steps nothing and waits, but a window that was shown, exposed or
    // resized gets the last frame again: a compositor maps a window only once it has drawn,
    // and nobody should see stale or cut-off pixels.
    if (!appActive) {
      if (!paintPending || presentFrame()) {
        windows.waitMessage();
      } else {
        windows.waitMessageTimeout(resetRetryMilliseconds);
      }
      continue;
    }
    // A failed reset is tried again after a short wait: neither a busy processor nor a wait
    // for a message that may never come.
    if (!runActivePass()) {
      windows.waitMessageTimeout(resetRetryMilliseconds);
    }
  }
}

void releaseContent() {
  ballTexture.reset();
  floorTexture.reset();
  lightingEffect.reset();
  ballMesh.reset();
  floorDeclaration.reset();
  floorVertices.reset();
  lagGraphDeclaration.reset();
}

void releaseGraphics() {
  releaseContent();
  whiteTexture.reset();
  overlayFont.reset();
  device.reset();
  direct3d.reset();
}

bool startProgram(const Platform& platform, InstanceHandle instance, std::int32_t showCommand) {
  setWindowSystem(&platform.window);
  setGraphicsPlatform(&platform.graphics);
  KeyInput::setSource(&platform.keyboard);
  setFrameClock(platform.clock);
  WindowSystem& windows = platform.window;

  mainWindowClass = describeWindowClass(instance);
  if (windows.registerClass(mainWindowClass) == 0) {
    return false;
  }
  {
    const StartUpPhase phase("window");
    mainWindow = createMainWindow(mainWindowClass);
  }
  if (mainWindow == nullptr) {
    return false;
  }
  pinToOneProcessor();
  if (!startUp()) {
    endProgram(instance);
    return false;
  }
  // Showing normally activates the window, so frames run from the first pass; where it does
  // not (a compositor focuses a window only once it is drawn), the paint that updating the
  // shown window sends has the first frame presented all the same.
  const StartUpPhase phase("show window");
  windows.showWindow(mainWindow, showCommand);
  windows.updateWindow(mainWindow);
  return true;
}

void endProgram(InstanceHandle instance) {
  releaseGraphics();
  windowSystem().unregisterClass(windowClassName, instance);
}

int winMain(const Platform& platform, InstanceHandle instance, std::int32_t showCommand) {
  // Every failed start-up ends with a non-zero code; 0 is a normal quit.
  if (!startProgram(platform, instance, showCommand)) {
    return startUpFailedExitCode;
  }
  const int exitCode = runMessageLoop();
  endProgram(instance);
  return exitCode;
}

}  // namespace rollwisp
