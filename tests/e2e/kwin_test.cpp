// The program on KDE's desktop: kwin_wayland on its virtual backend, natively and through its
// Xwayland, with keys through KWin's fake input protocol and KWin's own screenshots of the
// screen. The scene appears, full screen covers the screen and comes back to the same rectangle,
// and Escape ends the program with 0.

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

namespace rollwisp::e2e {
namespace {

using std::chrono::milliseconds;

constexpr Region bottomRows{0, 1000, 1920, 80};

// The file capability of Debian's kwin_wayland (to raise its own limits) keeps it from starting
// in a user namespace or without the privilege; a copy has none. The permission checks that
// KWin makes of the clients of its fake input and screenshots are those of a real session,
// whose programs are named in their desktop files; here they are off.
const BusDesktopKind kwin{
    "kwin",
    "cp /usr/bin/kwin_wayland \"$RUNTIME/kwin_wayland\" && exec \"$RUNTIME/kwin_wayland\" "
    "--virtual --width 1920 --height 1080 --socket \"$SOCKET\" --no-lockscreen $XWAYLAND",
    "--xwayland",
    "",
    "",
    {{"KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1"}, {"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1"}},
    ROLLWISP_FAKE_INPUT_KEYS};

struct Route {
  const char* name;
  bool throughXwayland;
};

class KwinTest : public BusDesktopTest<testing::TestWithParam<Route>> {
 protected:
  Image screen() const { return readPpm(desktop->output(ROLLWISP_KWIN_SCREENSHOT)); }

  // What KWin composites with, once its compositor has started.
  std::string compositing() const {
    std::string type;
    waitUntil([&] {
      type = desktop->output(std::string(ROLLWISP_KWIN_SCREENSHOT) + " --compositing 2>/dev/null");
      while (!type.empty() && type.back() == '\n') {
        type.pop_back();
      }
      return !type.empty() && type != "none";
    });
    return type;
  }
};

// The rows of the overlay's yellow text: its first and the one below its last; {0, 0} without
// any.
std::pair<int, int> yellowRows(const Image& image) {
  std::pair<int, int> rows{0, 0};
  for (int y = 0; y < image.height; ++y) {
    if (yellowPixels(image, Region{0, y, image.width, 1}) > 0) {
      rows = std::pair{rows.second == 0 ? y : rows.first, y + 1};
    }
  }
  return rows;
}

// The window on the black desktop: its left, right and bottom edges are where the lit pixels
// end; its top is where the overlay's first line begins, less that line's distance from the top
// of a full-screen window (the scene's farthest rows may be black).
std::optional<Region> windowOnScreen(const Image& image, int textTop) {
  const std::optional<Region> lit = litBounds(image);
  const auto rows = yellowRows(image);
  if (!lit || rows.second == 0) {
    return std::nullopt;
  }
  const int top = rows.first - textTop;
  return Region{lit->x, top, lit->width, lit->y + lit->height - top};
}

std::string describe(const std::optional<Region>& region) {
  if (!region) {
    return "nothing";
  }
  return std::to_string(region->width) + "x" + std::to_string(region->height) + " at (" +
         std::to_string(region->x) + ", " + std::to_string(region->y) + ")";
}

TEST_P(KwinTest, SceneAndFullScreenBothWaysThenEscape) {
  ASSERT_NO_THROW(desktop = std::make_unique<BusDesktop>(kwin, GetParam().throughXwayland));
  const std::string compositor = compositing();
  ASSERT_FALSE(compositor.empty() || compositor == "none") << "KWin's compositor never started";
  // KWin's virtual backend composites with OpenGL only on a DRM render node (KWin 6; KWin 5
  // also without one), and only then offers its screenshots. Without them the X server's own
  // pictures of the window show it through Xwayland; natively nothing here can see the picture.
  if (compositor == "qpainter") {
    if (!GetParam().throughXwayland) {
      GTEST_SKIP() << "KWin composites with QPainter here (no DRM render node for OpenGL) and "
                      "then offers no screenshot interface to see a native window with";
    }
    expectSceneAndFullScreenThroughXwayland("kwin");
    return;
  }
  ASSERT_NO_THROW(keys = desktop->plugKeyboard());
  run = std::make_unique<ProgramRun>(ROLLWISP_EXECUTABLE, ROLLWISP_SOURCE_DIR, std::nullopt,
                                     desktop->environment(GetParam().throughXwayland));
  const std::string prefix = std::string("kwin_") + GetParam().name;
  // The desktop is black around the window: what is lit is the window, once it shows the
  // overlay and stays where it is.
  std::optional<Region> lit;
  std::pair<int, int> text{0, 0};
  ASSERT_TRUE(waitUntil([&] {
    const Image shot = screen();
    const std::optional<Region> nowLit = litBounds(shot);
    const auto nowText = yellowRows(shot);
    const bool settled = nowLit && nowText.second != 0 && nowLit == lit && nowText == text;
    lit = nowLit;
    text = nowText;
    return settled;
  })) << "no window with the scene; lit: "
      << describe(lit) << "; standard error: " << run->standardError();
  const Image windowed = screen();
  savePpm(windowed, std::string(ROLLWISP_SCREENSHOT_DIR) + "/" + prefix + ".ppm");

  altEnter();
  EXPECT_TRUE(waitUntil([&] {
    const Image shot = screen();
    return litBounds(shot) == Region{0, 0, 1920, 1080} && yellowPixels(shot, textArea) > 200 &&
           litPixels(shot, bottomRows) > 150000;
  })) << "full screen does not cover the screen with the scene; lit: "
      << describe(litBounds(screen()));
  const Image full = screen();
  savePpm(full, std::string(ROLLWISP_SCREENSHOT_DIR) + "/" + prefix + "_full_screen.ppm");
  const auto fullText = yellowRows(full);
  ASSERT_NE(fullText.second, 0) << "no text in full screen";
  const std::optional<Region> window = windowOnScreen(windowed, fullText.first);
  altEnter();
  EXPECT_TRUE(waitUntil([&] { return windowOnScreen(screen(), fullText.first) == window; }))
      << "back at " << describe(windowOnScreen(screen(), fullText.first)) << ", was at "
      << describe(window);
  std::cout << "KWin " << GetParam().name << ": window " << describe(window)
            << ", full screen 1920x1080 at (0, 0)\n";

  expectExitOnEscape();
}

INSTANTIATE_TEST_SUITE_P(Routes, KwinTest,
                         testing::Values(Route{"native", false}, Route{"xwayland", true}),
                         [](const testing::TestParamInfo<Route>& info) { return info.param.name; });

}  // namespace
}  // namespace rollwisp::e2e
