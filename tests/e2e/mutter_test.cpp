// The program on GNOME's desktop: mutter headless, natively with a keyboard that comes only
// after the program has started (as one plugged in later), and through mutter's Xwayland. Keys
// must act once the keyboard is there; through Xwayland the scene appears, full screen covers
// the monitor and comes back to the same rectangle, and Escape ends the program with 0.

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "bus_desktop.hpp"
#include "bus_desktop_test.hpp"
#include "image_measures.hpp"
#include "key_client.hpp"
#include "program_fixture.hpp"
#include "program_run.hpp"
#include "sway_session.hpp"
#include "wait_until.hpp"
#include "x_display.hpp"

namespace rollwisp::e2e {
namespace {

using std::chrono::milliseconds;

const BusDesktopKind mutter{
    "mutter",
    "exec mutter --headless --wayland --virtual-monitor 1920x1080 --wayland-display=\"$SOCKET\" "
    "$XWAYLAND",
    "",
    "--no-x11",
    ".mutter-Xwaylandauth.",
    {},
    ROLLWISP_REMOTE_DESKTOP_KEYS};
// The bottom rows of a full-screen window: lit where the scene reaches.
constexpr Region bottomRows{0, 1000, 1920, 80};

class MutterTest : public BusDesktopTest<> {
 protected:
};

TEST_F(MutterTest, NativeKeyboardPluggedInAfterTheStartReachesTheProgram) {
  ASSERT_NO_THROW(desktop = std::make_unique<BusDesktop>(mutter, false));
  run = std::make_unique<ProgramRun>(ROLLWISP_EXECUTABLE, ROLLWISP_SOURCE_DIR, std::nullopt,
                                     desktop->environment(false));
  // Drawing frame after frame, it has started and its window is up.
  ASSERT_TRUE(waitUntil([&] { return run->processorSeconds() > 1.0 || !run->running(); }))
      << "the program never drew";
  ASSERT_TRUE(run->running()) << "standard error: " << run->standardError();
  ASSERT_NO_THROW(keys = desktop->plugKeyboard());
  expectExitOnEscape();
}

TEST_F(MutterTest, XwaylandSceneAndFullScreenBothWaysThenEscape) {
  ASSERT_NO_THROW(desktop = std::make_unique<BusDesktop>(mutter, true));
  ASSERT_NO_THROW(keys = desktop->plugKeyboard());
  desktop->useXDisplayHere();
  XDisplay x;
  run = std::make_unique<ProgramRun>(ROLLWISP_EXECUTABLE, ROLLWISP_SOURCE_DIR, std::nullopt,
                                     desktop->environment(true));
  std::optional<Window> found;
  ASSERT_TRUE(waitUntil([&] { return (found = x.findWindow("Rollwisp")).has_value(); }))
      << "no window; standard error: " << run->standardError();
  const Window window = *found;
  ASSERT_TRUE(waitUntil([&] { return yellowPixels(x.captureWindow(window), textArea) > 200; }))
      << "the overlay text never appeared";
  std::optional<Placement> client;
  ASSERT_TRUE(waitUntil([&] {
    const std::optional<Placement> now = x.placement(window);
    pause(milliseconds(300));
    const bool same = now && now == x.placement(window);
    client = now;
    return same;
  }));
  savePpm(x.captureWindow(window), std::string(ROLLWISP_SCREENSHOT_DIR) + "/mutter_xwayland.ppm");
  // Keys reach the window that mutter has given the focus to.
  ASSERT_TRUE(waitUntil([&] { return x.focusedWindow() == window; }))
      << "the window never got the keyboard focus; it is on " << x.focusedWindow();
  // mutter's Xwayland drops the first key of a keyboard that has not been used yet (seen in
  // SDL's event log: nothing of it reaches any X client). Shift, which does nothing here, is
  // that key.
  tap(KEY_LEFTSHIFT);

  altEnter();
  EXPECT_TRUE(waitUntil([&] {
    return x.placement(window) == Placement{0, 0, 1920, 1080};
  })) << "full screen at "
      << testing::PrintToString(x.placement(window));
  EXPECT_TRUE(waitUntil([&] {
    const Image shot = x.captureWindow(window);
    return shot.width == 1920 && yellowPixels(shot, textArea) > 200 &&
           litPixels(shot, bottomRows) > 150000;
  })) << "the full-screen window does not show the scene over the whole monitor";
  savePpm(x.captureWindow(window),
          std::string(ROLLWISP_SCREENSHOT_DIR) + "/mutter_xwayland_full_screen.ppm");
  altEnter();
  EXPECT_TRUE(waitUntil([&] { return x.placement(window) == client; }))
      << "back at " << testing::PrintToString(x.placement(window)) << ", was at "
      << testing::PrintToString(client);
  std::cout << "mutter through Xwayland: window " << testing::PrintToString(*client)
            << ", full screen (0, 0) 1920 x 1080\n";
  expectExitOnEscape();
}

}  // namespace
}  // namespace rollwisp::e2e
