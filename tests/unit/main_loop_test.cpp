// The program as a whole against the fakes: start-up failures and their exit codes, the message
// loop's active and inactive passes and device checks, the release order, and a scripted session
// from start to Escape.

#include <gtest/gtest.h>

#include <utility>

#include "app/main_loop.hpp"
#include "app/platform.hpp"
#include "camera/chase_camera.hpp"
#include "gfx/device.hpp"
#include "motion/rolling_body.hpp"
#include "program_fixture.hpp"
#include "scene/content.hpp"
#include "scene/lag_graph.hpp"
#include "scene/view_options.hpp"

namespace rollwisp {
namespace {

const auto programInstance = reinterpret_cast<InstanceHandle>(std::intptr_t{0x400000});

// Every object made, in the order they are released; the white texture's surface is given back
// while it is filled, long before.
const std::vector<std::string> releaseOrder = {
    "ball_decal_map.dds", "floor_decal_map.dds", "effect", "mesh",   "declaration", "vertexBuffer",
    "declaration",        "texture2x2",          "font",   "device", "system",
};

std::vector<std::string> withoutSurface(std::vector<std::string> released) {
  std::erase(released, "surface");
  return released;
}

class MainLoopTest : public ProgramTest {
 protected:
  int runProgram() {
    const Platform platform{windows, graphics, keyboard, clock};
    windows.onUnregister = [this] { releasedAtUnregister = withoutSurface(graphics.released); };
    windows.onMessageBox = [this] { releasedAtBox.push_back(withoutSurface(graphics.released)); };
    return winMain(platform, programInstance, showNormal);
  }

  // The window, the device and the content, as winMain has them when its loop starts.
  void startProgram() {
    createWindow();
    ASSERT_TRUE(startUp());
    windows.showWindow(mainWindow, showNormal);
    ASSERT_TRUE(appActive);
    forgetCalls();
  }

  // After n active passes (counted by the device check each runs), Escape's close message.
  void closeAfterPasses(int n) {
    graphics.onCall = [this, n, passes = 0](const std::string& call) mutable {
      if (call == "device.testCooperativeLevel" && ++passes == n) {
        windows.postMessage(mainWindow, messageClose, 0, 0);
      }
    };
  }

  std::vector<std::string> releasedAtUnregister;
  // What had been released when each message box showed.
  std::vector<std::vector<std::string>> releasedAtBox;
};

struct FailedStartUp {
  const char* name;
  std::function<void(FakeWindowSystem&, FakeGraphics&)> arrange;
  std::vector<std::string> boxes;
  bool unregistered;
  std::vector<std::string> released;
};

class FailedStartUpTest : public MainLoopTest, public testing::WithParamInterface<FailedStartUp> {};

TEST_P(FailedStartUpTest, ExitsWithOneAfterAtMostOneMessage) {
  const FailedStartUp& c = GetParam();
  c.arrange(windows, graphics);

  EXPECT_EQ(runProgram(), 1);
  std::vector<std::string> boxes;
  for (const FakeWindowSystem::Box& box : windows.messageBoxes) {
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.type, 0x10u);
    boxes.push_back(box.text);
  }
  EXPECT_EQ(boxes, c.boxes);
  // The box comes once everything made is given back, so nothing of the device is left running
  // when the person's click ends the process.
  for (const std::vector<std::string>& released : releasedAtBox) {
    EXPECT_EQ(released, c.released);
  }
  EXPECT_TRUE(windows.showCommands.empty());
  EXPECT_EQ(withoutSurface(graphics.released), c.released);
  if (c.unregistered) {
    EXPECT_EQ(windows.unregisteredClasses, std::vector<std::string>{"D3D9WindowClass"});
    EXPECT_EQ(releasedAtUnregister, c.released);
  } else {
    EXPECT_TRUE(windows.unregisteredClasses.empty());
  }
  EXPECT_EQ(direct3d, nullptr);
  EXPECT_EQ(overlayFont, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedStartUpTest,
    testing::Values(
        FailedStartUp{"ClassRegistration",
                      [](FakeWindowSystem& w, FakeGraphics&) { w.classAtom = 0; },
                      {},
                      false,
                      {}},
        FailedStartUp{"WindowCreation",
                      [](FakeWindowSystem& w, FakeGraphics&) { w.createSucceeds = false; },
                      {},
                      false,
                      {}},
        FailedStartUp{"DeviceCreation",
                      [](FakeWindowSystem&, FakeGraphics& g) {
                        g.script("system.createDevice", {notAvailable, notAvailable});
                      },
                      {"Direct3D initialization failed!"},
                      true,
                      {"system"}},
        FailedStartUp{
            "ContentLoading",
            [](FakeWindowSystem&, FakeGraphics& g) {
              g.script("device.createTextureFromFile Content/Textures/floor_decal_map.dds",
                       {outOfMemory});
            },
            {"Application initialization failed!\n\nFailed to load texture: floor_decal_map.dds."},
            true,
            {"ball_decal_map.dds", "texture2x2", "font", "device", "system"}}),
    [](const testing::TestParamInfo<FailedStartUp>& info) { return info.param.name; });

TEST_F(MainLoopTest, FailedDeviceCreationNeverLoadsContent) {
  graphics.systemAvailable = false;
  EXPECT_EQ(runProgram(), 1);
  EXPECT_EQ(windows.messageBoxes.size(), 1u);
  EXPECT_TRUE(graphics.callsStartingWith("device.").empty());
}

TEST_F(MainLoopTest, ReleaseGoesContentFirstAndSkipsWhatIsMissing) {
  createWindowAndDevice();
  loadContent();
  graphics.released.clear();
  releaseGraphics();
  EXPECT_EQ(graphics.released, releaseOrder);
  // Twice, or after a partial start-up, is harmless.
  releaseGraphics();
  EXPECT_EQ(graphics.released, releaseOrder);
}

TEST_F(MainLoopTest, InactiveWindowWaitsWithoutMeasuringSteppingOrDrawing) {
  startProgram();
  windows.send(messageActivate, activeInactive, 0);
  ASSERT_FALSE(appActive);
  paintPending = false;
  windows.onWait = [this] {
    if (windows.waits == 3) {
      windows.postMessage(mainWindow, messageClose, 0, 0);
    } else {
      windows.postMessage(mainWindow, 0x0200, 0, 0);  // the mouse moves: still inactive
    }
  };
  // A loop that stepped an inactive pass would end there instead of waiting.
  closeAfterPasses(1);
  EXPECT_EQ(runMessageLoop(), 0);
  EXPECT_EQ(windows.waits, 3);
  EXPECT_EQ(clock.counterReads, 0);
  EXPECT_EQ(keyboard.reads, 0);
  EXPECT_TRUE(graphics.calls.empty());
}

TEST_F(MainLoopTest, InactiveWindowThatIsShownExposedOrResizedGetsTheLastFrameOnce) {
  struct Case {
    const char* name;
    std::uint32_t message;
    std::intptr_t lParam;
    int resets;  // a new client size takes a new back buffer
  };
  for (const Case& c : {Case{"shown", 0, 0, 0}, Case{"exposed", messagePaint, 0, 0},
                        Case{"resized", messageSize, FakeWindowSystem::packSize(956, 1060), 1}}) {
    SCOPED_TRACE(c.name);
    resetModuleState();
    FakeWindowSystem desktop;
    FakeGraphics fakeGraphics;
    fakeGraphics.deviceWindowClient = [&desktop] {
      return std::pair<std::uint32_t, std::uint32_t>(desktop.clientW, desktop.clientH);
    };
    setWindowSystem(&desktop);
    setGraphicsPlatform(&fakeGraphics);
    KeyInput::setSource(&keyboard);
    setFrameClock(clock);
    mainWindowClass = describeWindowClass(nullptr);
    desktop.registerClass(mainWindowClass);
    mainWindow = createMainWindow(mainWindowClass);
    ASSERT_TRUE(startUp());
    // Shown, but the desktop gives the focus only later (a compositor once the window is drawn).
    desktop.showWindow(mainWindow, showNormal);
    desktop.send(messageActivate, activeInactive, 0);
    desktop.updateWindow(mainWindow);
    ASSERT_FALSE(appActive);
    if (c.message != 0) {
      // The first frame is out; then the window is exposed or resized.
      ASSERT_TRUE(paintPending);
      paintPending = false;
      desktop.postMessage(mainWindow, c.message, 0, c.lParam);
    }
    fakeGraphics.calls.clear();
    const int readsBefore = keyboard.reads;
    const Matrix4 view = camera.view;
    // A message that needs no paint, then the close: the frame is drawn once, not per pass.
    desktop.onWait = [&desktop] {
      desktop.postMessage(mainWindow, desktop.waits == 1 ? 0x0200 : messageClose, 0, 0);
    };
    EXPECT_EQ(runMessageLoop(), 0);
    EXPECT_EQ(fakeGraphics.callsStartingWith("device.present").size(), 1u);
    EXPECT_EQ(fakeGraphics.callsStartingWith("device.reset").size(),
              static_cast<std::size_t>(c.resets));
    EXPECT_EQ(clock.counterReads, 0);
    EXPECT_EQ(keyboard.reads, readsBefore);
    EXPECT_TRUE(sameMatrix(camera.view, view));
    EXPECT_FALSE(paintPending);
    resetModuleState();
  }
}

TEST_F(MainLoopTest, ResetThatKeepsFailingIsTriedAgainWithoutAnyMessage) {
  startProgram();
  // The device awaits a reset for five passes and can be reset on the sixth; no message comes.
  graphics.script("device.testCooperativeLevel", {deviceNotReset, deviceNotReset, deviceNotReset,
                                                  deviceNotReset, deviceNotReset, deviceNotReset});
  graphics.script("device.reset", {deviceLost, deviceLost, deviceLost, deviceLost, deviceLost});
  graphics.onCall = [this](const std::string& call) {
    if (call == "device.present") {
      windows.postMessage(mainWindow, messageClose, 0, 0);
    }
  };
  EXPECT_EQ(runMessageLoop(), 0);
  EXPECT_EQ(graphics.callsStartingWith("device.reset").size(), 6u);
  EXPECT_EQ(graphics.callsStartingWith("device.present").size(), 1u);
  // Each failure waited at most 100 ms for a message, never for ever.
  EXPECT_EQ(windows.timedWaits, std::vector<std::uint32_t>(5, 100));
  EXPECT_EQ(windows.waits, 0);
}

struct DeviceCheck {
  const char* name;
  HResult level;
  HResult resetResult;
  bool resetTried;
  bool drawn;
  std::vector<std::uint32_t> timedWaits;  // before the next pass, in milliseconds
};

class DeviceCheckTest : public MainLoopTest, public testing::WithParamInterface<DeviceCheck> {};

TEST_P(DeviceCheckTest, DecidesWhetherTheSteppedPassDraws) {
  const DeviceCheck& c = GetParam();
  startProgram();
  graphics.script("device.testCooperativeLevel", {c.level});
  graphics.script("device.reset", {c.resetResult});
  closeAfterPasses(1);
  const int readsBefore = keyboard.reads;

  EXPECT_EQ(runMessageLoop(), 0);
  EXPECT_EQ(keyboard.reads, readsBefore + 1);  // stepped either way
  EXPECT_EQ(graphics.indexOf("device.reset") >= 0, c.resetTried);
  EXPECT_EQ(graphics.indexOf("device.beginScene") >= 0, c.drawn);
  EXPECT_EQ(graphics.indexOf("device.present") >= 0, c.drawn);
  EXPECT_EQ(windows.waits, 0);
  EXPECT_EQ(windows.timedWaits, c.timedWaits);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, DeviceCheckTest,
    testing::Values(DeviceCheck{"Usable", okResult, okResult, false, true, {}},
                    DeviceCheck{"LostIsDrawnAllTheSame", deviceLost, okResult, false, true, {}},
                    DeviceCheck{"NotResetThenReset", deviceNotReset, okResult, true, true, {}},
                    // A failed reset waits a little for a message instead of spinning, and
                    // tries again even if none comes.
                    DeviceCheck{
                        "NotResetAndResetFails", deviceNotReset, deviceLost, true, false, {100}}),
    [](const testing::TestParamInfo<DeviceCheck>& info) { return info.param.name; });

TEST_F(MainLoopTest, FrameStepPollsThenCommandsCountsAndDrives) {
  createWindowAndDevice();
  loadContent();
  keyboard.press(keyH);
  keyboard.press(keyW);
  const float startZ = ball.position.z;
  stepFrame(0.6f);
  // The press acts in the frame it is first seen, and the held key rolls the ball.
  EXPECT_TRUE(showHelp);
  EXPECT_GT(ball.position.z, startZ);
  EXPECT_EQ(framesPerSecond, 0);
  stepFrame(0.6f);
  EXPECT_TRUE(showHelp);
  // The second frame took the count past a second: one frame was counted before it.
  EXPECT_EQ(framesPerSecond, 1);
}

TEST_F(MainLoopTest, FrameStepRecordsHowFarTheEyeTrailsTheRigidPosition) {
  createWindowAndDevice();
  loadContent();
  // Turning swings the rigid position round the ball: the rigid eye keeps up, the spring's lags.
  keyboard.press(keyD);
  camera.springEnabled = false;
  for (int frame = 0; frame < 20; ++frame) {
    stepFrame(0.05f);
  }
  EXPECT_EQ(lagGraph.history.largest(), 0.0f);
  camera.springEnabled = true;
  for (int frame = 0; frame < 20; ++frame) {
    stepFrame(0.05f);
  }
  EXPECT_GT(lagGraph.history.largest(), 0.1f);
  // Each frame fills two columns, the last of them with this frame's lag.
  EXPECT_EQ(lagGraph.history.column(LagHistory::columnCount - 1), camera.lagBehindRigid());
}

TEST_F(MainLoopTest, QuitMessageEndsTheLoopUndispatched) {
  startProgram();
  windows.postQuitMessage(7);
  windows.postMessage(mainWindow, messageClose, 0, 0);
  EXPECT_EQ(runMessageLoop(), 7);
  EXPECT_EQ(windows.translations, 0);
  EXPECT_FALSE(windows.destroyed);
}

TEST_F(MainLoopTest, ScriptedSessionRunsToEscapeAndReleasesEverything) {
  clock.countsPerRead = 16'667;  // about 60 frames a second
  keyboard.press(keyW);
  // One device check per active pass: usable, lost, awaiting a reset that fails and then works.
  graphics.script("device.testCooperativeLevel",
                  {okResult, okResult, okResult, deviceLost, deviceNotReset, deviceNotReset});
  graphics.script("device.reset", {deviceLost});

  int passes = 0;
  int presents = 0;
  std::vector<int> drawnPasses;
  graphics.onCall = [&](const std::string& call) {
    if (call == "device.present") {
      ++presents;
      drawnPasses.push_back(passes);
    }
    if (call != "device.testCooperativeLevel") {
      return;
    }
    ++passes;
    if (passes == 7) {
      // Another window takes the focus: the keyboard goes with it.
      keyboard.release(keyW);
      keyboard.loseFocus();
      windows.postMessage(mainWindow, messageActivate, activeInactive, 0);
    } else if (passes == 9) {
      keyboard.press(keyEscape);
    } else if (passes == 50) {
      // Escape was missed: end the session so that the checks below report it.
      windows.postMessage(mainWindow, messageClose, 0, 0);
    }
  };
  windows.onWait = [&] {
    keyboard.gainFocus();
    windows.postMessage(mainWindow, messageActivate, activeClickActive, 0);
  };
  EXPECT_EQ(runProgram(), 0);

  EXPECT_EQ(windows.showCommands.front(), showNormal);
  EXPECT_EQ(windows.updates, 1);
  // Once while inactive, and at most 100 ms after the failed reset.
  EXPECT_EQ(windows.waits, 1);
  EXPECT_EQ(windows.timedWaits, std::vector<std::uint32_t>{100});
  // Escape seen on pass 10; its close was dispatched on the pass after, which drew nothing.
  EXPECT_EQ(passes, 10);
  EXPECT_EQ(drawnPasses, (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10}));
  EXPECT_EQ(presents, 9);
  EXPECT_EQ(graphics.callsStartingWith("device.reset").size(), 2u);
  EXPECT_GT(ball.position.z, 0.0f);  // W rolled the ball forwards from the centre
  EXPECT_TRUE(windows.destroyed);

  EXPECT_EQ(withoutSurface(graphics.released), releaseOrder);
  EXPECT_EQ(releasedAtUnregister, releaseOrder);
  EXPECT_EQ(windows.unregisteredClasses, std::vector<std::string>{"D3D9WindowClass"});
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(direct3d, nullptr);
}

}  // namespace
}  // namespace rollwisp
