// Switching between the window and full screen: styles, rectangles, the presentation the device
// is reset with, and the lens, which keeps its aspect while the client area is empty.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "app/display_mode.hpp"
#include "camera/chase_camera.hpp"
#include "program_fixture.hpp"
#include "scene/content.hpp"
#include "scene/lens.hpp"

namespace rollwisp {
namespace {

// Starts each test with a window, a device and loaded content, so a switch has a device to reset
// and a camera to fit. The records of that setup are cleared last, which lets the tests count
// calls and index them from zero.
class DisplayModeTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    createWindowAndDevice();
    loadContent();
    windows.positions.clear();
    forgetCalls();
  }

  // A rectangle as one comparable, printable value.
  static std::array<std::int32_t, 4> corners(const Rect& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
  }

  // Builds the expected projection with the camera's own setLens, so a comparison checks which
  // aspect the program passed, not the projection arithmetic. The 80 and 1 must match the values
  // the program uses, or every lens check fails.
  static Matrix4 lensFor(float aspect) {
    ChaseCamera expected;
    expected.setLens(80.0f, aspect, 1.0f);
    return expected.projection;
  }
};

TEST_F(DisplayModeTest, RoundTripRestoresStylesAndRectangle) {
  // Copied, not referenced, because the switch changes the fake's rectangle and styles in place.
  const Rect windowed = windows.outer;
  const std::int32_t style = windows.windowLongs[windowLongStyle];
  const std::int32_t exStyle = windows.windowLongs[windowLongExStyle];

  switchDisplayMode();
  EXPECT_TRUE(fullScreen);
  EXPECT_EQ(savedStyle, style);
  EXPECT_EQ(savedExStyle, exStyle);
  EXPECT_EQ(savedWindowRect.left, windowed.left);
  EXPECT_EQ(savedWindowRect.bottom, windowed.bottom);
  EXPECT_EQ(windows.windowLongs[windowLongExStyle], 0);
  // Only the popup style bit is left, so the window has no caption or border. The cast is needed
  // because the bit is the sign bit of the stored signed value.
  EXPECT_EQ(static_cast<std::uint32_t>(windows.windowLongs[windowLongStyle]), 0x80000000u);
  ASSERT_EQ(windows.positions.size(), 2u);
  EXPECT_EQ(windows.positions[0].insertAfter, insertTopmost);
  // The flags 0x63 tell Win32 to keep position and size, apply the changed frame and show the
  // window, so this call alters only the order and the frame. The second call, with 0x40, does the
  // moving and sizing.
  EXPECT_EQ(windows.positions[0].flags, 0x63u);
  EXPECT_EQ(windows.positions[1].insertAfter, insertTopmost);
  EXPECT_EQ(windows.positions[1].width, 1920);
  EXPECT_EQ(windows.positions[1].height, 1080);
  EXPECT_EQ(windows.positions[1].flags, 0x40u);
  EXPECT_TRUE(windows.topmost);
  EXPECT_EQ(windows.outer.left, 0);
  EXPECT_EQ(windows.outer.top, 0);

  ASSERT_EQ(graphics.resetParameters.size(), 1u);
  const PresentParameters& full = graphics.resetParameters[0];
  EXPECT_FALSE(full.windowed);
  // Full screen names its size outright, taken from the monitor.
  EXPECT_EQ(full.backBufferWidth, 1920u);
  EXPECT_EQ(full.backBufferHeight, 1080u);
  EXPECT_EQ(full.fullScreenRefreshRateInHz, 0u);
  EXPECT_EQ(full.presentationInterval, 0x80000000u);
  EXPECT_TRUE(sameMatrix(camera.projection, lensFor(1920.0f / 1080.0f)));

  // Cleared so that the two calls of the way back are again at indexes 0 and 1.
  windows.positions.clear();
  switchDisplayMode();
  EXPECT_FALSE(fullScreen);
  EXPECT_EQ(windows.windowLongs[windowLongStyle], style);
  EXPECT_EQ(windows.windowLongs[windowLongExStyle], exStyle);
  ASSERT_EQ(windows.positions.size(), 2u);
  // Leaving has to take away the topmost state explicitly; restoring the styles alone would not
  // lower the window.
  EXPECT_EQ(windows.positions[0].insertAfter, insertNoTopmost);
  EXPECT_EQ(windows.positions[0].flags, 0x63u);
  EXPECT_EQ(windows.positions[1].flags, 0x40u);
  EXPECT_FALSE(windows.topmost);
  EXPECT_EQ(windows.outer.left, windowed.left);
  EXPECT_EQ(windows.outer.top, windowed.top);
  EXPECT_EQ(windows.outer.right, windowed.right);
  EXPECT_EQ(windows.outer.bottom, windowed.bottom);

  // The size message of the move replaced the outer size: the back buffer is the client area.
  ASSERT_EQ(graphics.resetParameters.size(), 2u);
  const PresentParameters& back = graphics.resetParameters[1];
  EXPECT_TRUE(back.windowed);
  EXPECT_EQ(back.backBufferWidth, 960u);
  EXPECT_EQ(back.backBufferHeight, 540u);
  // The outer rectangle includes the frame and is wider than the client area. A back buffer of
  // that width would mean the saved rectangle's size had not been replaced.
  EXPECT_LT(back.backBufferWidth, static_cast<std::uint32_t>(windowed.right - windowed.left));
  EXPECT_EQ(back.fullScreenRefreshRateInHz, 0u);
  EXPECT_EQ(clientWidth, 960);
  EXPECT_EQ(clientHeight, 540);
  EXPECT_TRUE(sameMatrix(camera.projection, lensFor(960.0f / 540.0f)));
  // The multisampling chosen at creation stays.
  EXPECT_EQ(back.multiSampleType, presentParams.multiSampleType);
}

// A desktop with a full-screen state of its own makes no style or position calls; what the
// switch decides stays the same.
TEST_F(DisplayModeTest, DesktopFullScreenGetsTheSamePresentationAndLens) {
  // The fake now handles full screen as a single request, so the switch is followed through
  // fullScreenCalls while positions must stay empty.
  windows.desktopFullScreen = true;
  const Rect windowed = windows.outer;
  const std::int32_t style = windows.windowLongs[windowLongStyle];
  const std::int32_t exStyle = windows.windowLongs[windowLongExStyle];

  switchDisplayMode();
  EXPECT_TRUE(fullScreen);
  ASSERT_EQ(windows.fullScreenCalls.size(), 1u);
  EXPECT_TRUE(windows.fullScreenCalls[0].enter);
  EXPECT_EQ(corners(windows.fullScreenCalls[0].monitor),
            (std::array<std::int32_t, 4>{0, 0, 1920, 1080}));
  EXPECT_TRUE(windows.positions.empty());
  ASSERT_EQ(graphics.resetParameters.size(), 1u);
  EXPECT_FALSE(graphics.resetParameters[0].windowed);
  EXPECT_EQ(graphics.resetParameters[0].backBufferWidth, 1920u);
  EXPECT_EQ(graphics.resetParameters[0].backBufferHeight, 1080u);
  EXPECT_TRUE(sameMatrix(camera.projection, lensFor(1920.0f / 1080.0f)));

  switchDisplayMode();
  EXPECT_FALSE(fullScreen);
  ASSERT_EQ(windows.fullScreenCalls.size(), 2u);
  // The way back hands over the styles and the outer rectangle saved on entry, so the desktop can
  // restore the window without any position calls.
  const FakeWindowSystem::FullScreenCall& leave = windows.fullScreenCalls[1];
  EXPECT_FALSE(leave.enter);
  EXPECT_EQ(leave.style, style);
  EXPECT_EQ(leave.exStyle, exStyle);
  EXPECT_EQ(corners(leave.outer), corners(windowed));
  EXPECT_TRUE(windows.positions.empty());
  // The size message of the return replaced the outer size of the saved rectangle.
  ASSERT_EQ(graphics.resetParameters.size(), 2u);
  EXPECT_TRUE(graphics.resetParameters[1].windowed);
  EXPECT_EQ(graphics.resetParameters[1].backBufferWidth, 960u);
  EXPECT_EQ(graphics.resetParameters[1].backBufferHeight, 540u);
  EXPECT_TRUE(sameMatrix(camera.projection, lensFor(960.0f / 540.0f)));
}

// The browser leaves its full screen by itself on Escape; the program follows through a message
// of the window's, never through a call of the backend's.
TEST_F(DisplayModeTest, ADesktopThatEndsFullScreenTakesTheProgramBackToTheWindow) {
  windows.desktopFullScreen = true;
  const Rect windowed = windows.outer;
  switchDisplayMode();
  ASSERT_TRUE(fullScreen);
  graphics.resetParameters.clear();

  windowProc(mainWindow, messageFullScreenEnded, 0, 0);
  EXPECT_FALSE(fullScreen);
  ASSERT_EQ(windows.fullScreenCalls.size(), 2u);
  EXPECT_FALSE(windows.fullScreenCalls[1].enter);
  EXPECT_EQ(corners(windows.fullScreenCalls[1].outer), corners(windowed));
  ASSERT_EQ(graphics.resetParameters.size(), 1u);
  EXPECT_TRUE(graphics.resetParameters[0].windowed);
  EXPECT_EQ(graphics.resetParameters[0].backBufferWidth, 960u);
  EXPECT_EQ(graphics.resetParameters[0].backBufferHeight, 540u);
  EXPECT_TRUE(sameMatrix(camera.projection, lensFor(960.0f / 540.0f)));

  // Already in the window: nothing to follow.
  windowProc(mainWindow, messageFullScreenEnded, 0, 0);
  EXPECT_FALSE(fullScreen);
  EXPECT_EQ(windows.fullScreenCalls.size(), 2u);
  EXPECT_EQ(graphics.resetParameters.size(), 1u);
}

// A window manager puts the window into its full screen by itself (its key or menu): the
// program follows without asking the window system for anything, and Alt+Enter leaves again.
TEST_F(DisplayModeTest, ADesktopThatStartsFullScreenMakesTheProgramFullScreen) {
  windows.desktopFullScreen = true;
  const Rect windowed = windows.outer;
  // What the desktop's own full screen did to the window before the message: its size message.
  windowProc(mainWindow, messageSize, 0, FakeWindowSystem::packSize(1920, 1080));
  graphics.resetParameters.clear();

  windowProc(mainWindow, messageFullScreenStarted, 0, 0);
  EXPECT_TRUE(fullScreen);
  EXPECT_TRUE(windows.fullScreenCalls.empty()) << "the window system was asked for full screen";
  ASSERT_EQ(graphics.resetParameters.size(), 1u);
  EXPECT_FALSE(graphics.resetParameters[0].windowed);
  EXPECT_EQ(graphics.resetParameters[0].backBufferWidth, 1920u);
  EXPECT_EQ(graphics.resetParameters[0].backBufferHeight, 1080u);
  EXPECT_TRUE(sameMatrix(camera.projection, lensFor(1920.0f / 1080.0f)));

  // Already full screen: nothing to follow.
  windowProc(mainWindow, messageFullScreenStarted, 0, 0);
  EXPECT_EQ(graphics.resetParameters.size(), 1u);

  switchDisplayMode();
  EXPECT_FALSE(fullScreen);
  ASSERT_EQ(windows.fullScreenCalls.size(), 1u);
  EXPECT_FALSE(windows.fullScreenCalls[0].enter);
  // The window as it was when the desktop made it full screen is what leaving restores.
  EXPECT_EQ(corners(windows.fullScreenCalls[0].outer), corners(windowed));
  EXPECT_TRUE(graphics.resetParameters.back().windowed);
}

// Repeating the switch exposes small errors that a single round trip could hide: a rectangle that
// grew by one pixel per trip would be 100 pixels off at the end.
TEST_F(DisplayModeTest, HundredRoundTripsEndWhereTheFirstBegan) {
  for (bool desktop : {false, true}) {
    SCOPED_TRACE(desktop ? "desktop full screen" : "Win32 steps");
    windows.desktopFullScreen = desktop;
    // Taken anew in each pass, after the mode is chosen, so the second pass is measured against
    // its own start.
    const Rect first = windows.outer;
    for (int trip = 0; trip < 100; ++trip) {
      switchDisplayMode();
      switchDisplayMode();
    }
    EXPECT_FALSE(fullScreen);
    EXPECT_EQ(corners(windows.outer), corners(first));
    EXPECT_EQ(clientWidth, 960);
    EXPECT_EQ(clientHeight, 540);
    EXPECT_EQ(presentParams.backBufferWidth, 960u);
    EXPECT_EQ(presentParams.backBufferHeight, 540u);
  }
}

// A device that presents wherever its window is (OpenGL's): full screen is the window's monitor.
TEST_F(DisplayModeTest, FullScreenCoversTheMonitorTheWindowIsOn) {
  for (bool desktop : {false, true}) {
    SCOPED_TRACE(desktop ? "desktop full screen" : "Win32 steps");
    windows.desktopFullScreen = desktop;
    // The second monitor starts at x 1920 and is 4480 - 1920 = 2560 wide. Its origin and size both
    // differ from the first one's, so covering the wrong monitor fails the checks.
    windows.monitors = {Rect{0, 0, 1920, 1080}, Rect{1920, 0, 4480, 1440}};
    // The window was moved to the second monitor.
    windows.moveWindow(mainWindow, 2200, 300, 966, 569, true);
    // Drops the records of the earlier pass, so exactly one request and one reset belong to the
    // switch below.
    windows.fullScreenCalls.clear();
    graphics.resetParameters.clear();
    switchDisplayMode();
    // The request is recorded in both modes, including the one that works through Win32 steps.
    ASSERT_EQ(windows.fullScreenCalls.size(), 1u);
    EXPECT_EQ(corners(windows.fullScreenCalls[0].monitor),
              (std::array<std::int32_t, 4>{1920, 0, 4480, 1440}));
    EXPECT_EQ(corners(windows.outer), (std::array<std::int32_t, 4>{1920, 0, 4480, 1440}));
    ASSERT_EQ(graphics.resetParameters.size(), 1u);
    EXPECT_EQ(graphics.resetParameters[0].backBufferWidth, 2560u);
    EXPECT_EQ(graphics.resetParameters[0].backBufferHeight, 1440u);
    EXPECT_TRUE(sameMatrix(camera.projection, lensFor(2560.0f / 1440.0f)));
    switchDisplayMode();
    // The outer rectangle returns to where the window was moved: 2200 + 966 = 3166 and 300 + 569 =
    // 869.
    EXPECT_EQ(corners(windows.outer), (std::array<std::int32_t, 4>{2200, 300, 3166, 869}));
  }
}

// A device on an adapter of its own (Direct3D 9's, on the primary monitor): exclusive full screen
// is that monitor's, at its size, wherever the window was; leaving it puts the window back on the
// monitor it was on.
TEST_F(DisplayModeTest, ExclusiveFullScreenCoversTheMonitorOfTheDevicesAdapter) {
  windows.monitors = {Rect{0, 0, 1920, 1080}, Rect{1920, 0, 4480, 1440}};
  graphics.adapterMonitor = reinterpret_cast<MonitorHandle>(std::uintptr_t{1});
  struct Case {
    const char* name;
    std::int32_t x, y;
  };
  for (const Case& c : {Case{"on the adapter's monitor", 477, 247},
                        Case{"on the other monitor", 2200, 300}, Case{"across both", 1500, 300}}) {
    SCOPED_TRACE(c.name);
    windows.moveWindow(mainWindow, c.x, c.y, 966, 569, true);
    windows.fullScreenCalls.clear();
    graphics.resetParameters.clear();
    switchDisplayMode();
    ASSERT_EQ(windows.fullScreenCalls.size(), 1u);
    EXPECT_EQ(corners(windows.fullScreenCalls[0].monitor),
              (std::array<std::int32_t, 4>{0, 0, 1920, 1080}));
    EXPECT_EQ(corners(windows.outer), (std::array<std::int32_t, 4>{0, 0, 1920, 1080}));
    ASSERT_EQ(graphics.resetParameters.size(), 1u);
    EXPECT_FALSE(graphics.resetParameters[0].windowed);
    EXPECT_EQ(graphics.resetParameters[0].backBufferWidth, 1920u);
    EXPECT_EQ(graphics.resetParameters[0].backBufferHeight, 1080u);
    EXPECT_TRUE(sameMatrix(camera.projection, lensFor(1920.0f / 1080.0f)));
    switchDisplayMode();
    EXPECT_EQ(corners(windows.outer),
              (std::array<std::int32_t, 4>{c.x, c.y, c.x + 966, c.y + 569}));
    EXPECT_TRUE(graphics.resetParameters[1].windowed);
  }
}

// An adapter whose monitor the window system does not know (any more): the window's is taken.
TEST_F(DisplayModeTest, AnAdapterMonitorWithoutInformationFallsBackToTheWindowsMonitor) {
  windows.monitors = {Rect{0, 0, 1920, 1080}, Rect{1920, 0, 4480, 1440}};
  graphics.adapterMonitor = reinterpret_cast<MonitorHandle>(std::uintptr_t{7});
  windows.moveWindow(mainWindow, 2200, 300, 966, 569, true);
  windows.fullScreenCalls.clear();
  switchDisplayMode();
  ASSERT_EQ(windows.fullScreenCalls.size(), 1u);
  EXPECT_EQ(corners(windows.fullScreenCalls[0].monitor),
            (std::array<std::int32_t, 4>{1920, 0, 4480, 1440}));
}

TEST_F(DisplayModeTest, BackBufferAndLensFollowAClientSizeTheDesktopSets) {
  struct Step {
    const char* name;
    std::int32_t width, height;
    bool reset;  // a new back buffer and lens
    float aspect;
  };
  const Step steps[] = {
      {"unchanged", 960, 540, false, 960.0f / 540.0f},
      {"tiled beside another window", 956, 1060, true, 956.0f / 1060.0f},
      {"a tile made wider", 1276, 1060, true, 1276.0f / 1060.0f},
      {"a tile made lower", 1276, 700, true, 1276.0f / 700.0f},
      {"the window manager's own full screen", 1920, 1080, true, 1920.0f / 1080.0f},
      {"minimised: the last lens stays", 0, 0, false, 1920.0f / 1080.0f},
      {"restored to the same size", 1920, 1080, false, 1920.0f / 1080.0f},
      {"back in its tile", 956, 1060, true, 956.0f / 1060.0f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    graphics.resetParameters.clear();
    windowProc(mainWindow, messageSize, 0, FakeWindowSystem::packSize(step.width, step.height));
    followClientSize();
    ASSERT_EQ(graphics.resetParameters.size(), step.reset ? 1u : 0u);
    if (step.reset) {
      EXPECT_EQ(graphics.resetParameters[0].backBufferWidth,
                static_cast<std::uint32_t>(step.width));
      EXPECT_EQ(graphics.resetParameters[0].backBufferHeight,
                static_cast<std::uint32_t>(step.height));
      EXPECT_TRUE(graphics.resetParameters[0].windowed);
    }
    EXPECT_TRUE(sameMatrix(camera.projection, lensFor(step.aspect)));
  }
}

TEST_F(DisplayModeTest, ClientSizeThatAFailedResetCouldNotTakeIsLeftToTheLoop) {
  graphics.script("device.reset", {deviceLost});
  windowProc(mainWindow, messageSize, 0, FakeWindowSystem::packSize(956, 1060));
  followClientSize();
  // The lens fits the new client; the back buffer's size waits in the presentation for the
  // reset that the main loop tries again, and no second switch of sizes is made.
  EXPECT_TRUE(sameMatrix(camera.projection, lensFor(956.0f / 1060.0f)));
  EXPECT_EQ(presentParams.backBufferWidth, 956u);
  EXPECT_EQ(presentParams.backBufferHeight, 1060u);
  graphics.resetParameters.clear();
  followClientSize();
  EXPECT_TRUE(graphics.resetParameters.empty());
}

TEST_F(DisplayModeTest, VerticalSyncChoosesTheIntervalInBothModes) {
  for (bool sync : {false, true}) {
    SCOPED_TRACE(sync);
    // Set after the device exists, so the switch must work out the interval again rather than keep
    // the one from creation.
    verticalSync = sync;
    graphics.resetParameters.clear();
    switchDisplayMode();
    switchDisplayMode();
    ASSERT_EQ(graphics.resetParameters.size(), 2u);
    // One reset comes from entering full screen and one from leaving it, and both must carry the
    // same interval.
    for (const PresentParameters& p : graphics.resetParameters) {
      EXPECT_EQ(p.presentationInterval, sync ? 0u : 0x80000000u);
    }
  }
}

TEST_F(DisplayModeTest, EmptyClientKeepsTheLastLens) {
  fitLensToClient(960, 540);
  const Matrix4 fitted = camera.projection;
  // Each pair would spoil the aspect in its own way: 0 / 0 is undefined, 960 / 0 is infinite, and
  // 0 / 540 is zero, which the projection would then divide by.
  for (const auto& [width, height] : {std::pair{0, 0}, std::pair{960, 0}, std::pair{0, 540}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    fitLensToClient(width, height);
    for (const auto& row : camera.projection.m) {
      for (const float value : row) {
        EXPECT_TRUE(std::isfinite(value));
      }
    }
    EXPECT_TRUE(sameMatrix(camera.projection, fitted));
  }
  // Compares with an independently built lens, so the test cannot pass merely because the first
  // fit was wrong and stayed unchanged.
  EXPECT_TRUE(sameMatrix(camera.projection, lensFor(960.0f / 540.0f)));
}

TEST_F(DisplayModeTest, FailedResetStillSwitchesAndSetsTheLens) {
  // The failure stops recovery at the reset, so the font is not told of a restored device. The
  // mode, the presentation and the lens still change, which leaves a later reset with the
  // full-screen parameters.
  graphics.script("device.reset", {deviceLost});
  switchDisplayMode();
  EXPECT_TRUE(fullScreen);
  EXPECT_FALSE(presentParams.windowed);
  EXPECT_EQ(graphics.indexOf("font.onResetDevice"), -1);
  EXPECT_TRUE(sameMatrix(camera.projection, lensFor(1920.0f / 1080.0f)));
}

}  // namespace
}  // namespace rollwisp
