// The program on X screens set up as people have them: split into two monitors, and with a
// stated density for text (the Xft.dpi resource of a high-density desktop). CTest runs these
// bare, under Openbox and under Fluxbox. The window opens on one monitor, full screen covers
// that monitor and no more, and the text is twice as high at twice the density.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <iostream>

#include "program_fixture.hpp"
#include "wait_until.hpp"

namespace rollwisp::e2e {
namespace {

// The 1920 x 1080 screen as two monitors side by side, the left one first; xrandr's geometry
// is width/millimetres x height/millimetres + x + y.
constexpr char leftMonitor[] = "rollwisp-left 960/254x1080/286+0+0 screen";
constexpr char rightMonitor[] = "rollwisp-right 960/254x1080/286+960+0 none";

bool shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

class MonitorsTest : public ProgramTest {
 protected:
  void TearDown() override {
    run.reset();
    // Back to one monitor over the screen and no density stated, for the tests that follow.
    shell("xrandr --delmonitor rollwisp-left");
    shell("xrandr --delmonitor rollwisp-right");
    shell("xrdb -remove");
  }

  void altEnter() {
    x.keyDown(XK_Alt_L);
    pause(std::chrono::milliseconds(60));
    x.tap(XK_Return);
    pause(std::chrono::milliseconds(60));
    x.keyUp(XK_Alt_L);
  }

  bool placedAt(const Placement& target) {
    return waitUntil([&] { return x.placement(window) == target; });
  }

  // The ball's width over its height in a shot of the window, with the textures off.
  std::optional<double> ballAspect(const std::string& name) {
    const std::optional<Extent> extent = firstBallExtent([&] { return shot(name); });
    if (!extent) {
      return std::nullopt;
    }
    std::cout << name << ": ball " << extent->width << " x " << extent->height << " pixels\n";
    return static_cast<double>(extent->width) / extent->height;
  }
};

TEST_F(MonitorsTest, OpensOnOneOfTwoMonitorsAndFullScreenCoversItAlone) {
  ASSERT_TRUE(shell(std::string("xrandr --setmonitor ") + leftMonitor));
  ASSERT_TRUE(shell(std::string("xrandr --setmonitor ") + rightMonitor));
  ASSERT_NO_FATAL_FAILURE(start());
  // Half of the left monitor, centred on it: not across the seam at x = 960.
  const Placement onLeft{240, 270, 480, 540};
  EXPECT_TRUE(placedAt(onLeft)) << "at " << testing::PrintToString(x.placement(window));
  const Placement monitor{0, 0, 960, 1080};
  x.tap(XK_t);
  for (int trip = 1; trip <= 3; ++trip) {
    SCOPED_TRACE("round trip " + std::to_string(trip));
    altEnter();
    ASSERT_TRUE(placedAt(monitor))
        << "full screen at " << testing::PrintToString(x.placement(window));
    const std::optional<double> aspect = ballAspect("two_monitors_full_screen");
    ASSERT_TRUE(aspect.has_value());
    EXPECT_NEAR(*aspect, 1.0, 0.08) << "the picture is stretched";
    altEnter();
    ASSERT_TRUE(placedAt(onLeft)) << "back at " << testing::PrintToString(x.placement(window));
  }
  std::cout << "window manager " << (x.windowManagerName().empty() ? "none" : x.windowManagerName())
            << ": window " << testing::PrintToString(onLeft) << ", full screen "
            << testing::PrintToString(monitor) << "\n";
  expectExitOnEscape();
}

TEST_F(MonitorsTest, TextIsTwiceAsHighAtTwiceTheDensity) {
  int heights[2] = {};
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    if (dpi != 96) {
      ASSERT_TRUE(shell("echo 'Xft.dpi: " + std::to_string(dpi) + "' | xrdb -merge"));
    }
    ASSERT_NO_FATAL_FAILURE(start());
    const Image image = shot("text_at_" + std::to_string(dpi) + "_dpi");
    heights[dpi / 96 - 1] = firstTextLineHeight(image, Region{0, 0, 400, 60});
    std::cout << dpi << " dpi: first line of text " << heights[dpi / 96 - 1] << " pixels high\n";
    expectExitOnEscape();
  }
  ASSERT_GT(heights[0], 0);
  EXPECT_NEAR(static_cast<double>(heights[1]) / heights[0], 2.0, 0.25)
      << heights[0] << " and " << heights[1] << " pixels";
}

// A density no desktop means (a typing slip, a value for another unit) neither stops the program
// nor makes its text unreadable: it is held to the range text is drawn at, or set aside for the
// screen's own, and standard error says which.
TEST_F(MonitorsTest, AnUnusableStatedDensityIsHeldOrSetAsideAndSaidSo) {
  struct Stated {
    const char* value;
    int drawnAt;
    const char* note;
  };
  const Stated cases[] = {
      {nullptr, 96, ""},
      {"0.4", 48, "Rollwisp: Xft.dpi 0.4 is below 48"},
      {"4000", 480, "Rollwisp: Xft.dpi 4000 is above 480"},
      {"abc", 96, "Rollwisp: Xft.dpi 'abc' is not a number; the screen's density is taken instead"},
  };
  // The first line of text at up to five times the usual size, and the place it starts.
  const Region firstLine{0, 0, 900, 150};
  int usual = 0;
  for (const Stated& stated : cases) {
    const std::string name = stated.value != nullptr ? stated.value : "unset";
    SCOPED_TRACE("Xft.dpi " + name);
    if (stated.value != nullptr) {
      ASSERT_TRUE(shell(std::string("echo 'Xft.dpi: ") + stated.value + "' | xrdb -merge"));
    }
    ASSERT_NO_FATAL_FAILURE(start());
    const int height = firstTextLineHeight(shot("text_at_stated_" + name), firstLine);
    std::cout << "Xft.dpi " << name << ": first line of text " << height << " pixels high\n";
    expectExitOnEscape();
    const std::string errors = run->standardError();
    if (*stated.note != '\0') {
      EXPECT_NE(errors.find(stated.note), std::string::npos) << errors;
    } else {
      EXPECT_EQ(errors.find("Xft.dpi"), std::string::npos) << errors;
    }
    if (stated.value == nullptr) {
      usual = height;
      ASSERT_GT(usual, 0);
      continue;
    }
    const double expected = stated.drawnAt / 96.0;
    EXPECT_NEAR(static_cast<double>(height) / usual, expected, expected * 0.25)
        << height << " pixels against " << usual << " at 96 dpi";
  }
}

}  // namespace
}  // namespace rollwisp::e2e
