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

const BusDesktopKind mutter{
    "mutter",
    "exec mutter --headless --wayland --virtual-monitor 1920x1080 --wayland-display=\"$SOCKET\" "
    "$XWAYLAND",
    "",
    "--no-x11",
    ".mutter-Xwaylandauth.",
    {},
    ROLLWISP_REMOTE_DESKTOP_KEYS};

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
  expectSceneAndFullScreenThroughXwayland("mutter");
}

}  // namespace
}  // namespace rollwisp::e2e
