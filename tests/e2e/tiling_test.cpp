// The program under a tiling window manager (CTest runs these under i3 only): the manager sizes
// the window as its layout wants, also while another window has the focus, and the picture must
// follow (never stretched, never a stale or cut-off frame); full screen, the program's or the
// manager's, covers the screen and comes back to the tile.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <iostream>

#include "program_fixture.hpp"
#include "wait_until.hpp"

namespace rollwisp::e2e {
namespace {

using std::chrono::milliseconds;

class TilingTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (x.windowManagerName().empty()) {
      GTEST_SKIP() << "these tests are for a tiling window manager";
    }
  }

  // The ball's width over its height in a shot of the window, with the textures off.
  std::optional<double> ballAspect(const std::string& name) {
    const std::optional<Extent> extent = firstBallExtent([&] { return shot(name); });
    if (!extent) {
      return std::nullopt;
    }
    std::cout << name << ": ball " << extent->width << " x " << extent->height << " pixels in "
              << testing::PrintToString(x.placement(window)) << "\n";
    return static_cast<double>(extent->width) / extent->height;
  }
};

TEST_F(TilingTest, TiledBesideAnotherWindowThePictureFollowsTheTile) {
  ASSERT_NO_FATAL_FAILURE(start());
  // i3 floats a window of a fixed size; a person tiles it with $mod+Shift+Space, the command
  // sent here. It then takes the whole screen, a size it did not ask for.
  ASSERT_EQ(std::system("i3-msg '[title=\"^Rollwisp$\"] floating disable' >/dev/null 2>&1"), 0);
  ASSERT_TRUE(waitUntil([&] { return x.placement(window)->width > 960; }))
      << "not tiled: " << testing::PrintToString(x.placement(window));
  const Placement alone = *x.placement(window);
  ASSERT_TRUE(waitUntil([&] { return x.focusedWindow() == window; })) << "the tile lost the focus";
  // Textures off, so that the ball stands out against the floor; first the coloured floor of the
  // whole tile.
  const Region tileFloor{0, alone.height - 110, alone.width, 110};
  ASSERT_TRUE(waitUntil([&] { return meanSaturation(shot(), tileFloor) > 20.0; }))
      << "the tile does not show the floor";
  const double colourful = meanSaturation(shot(), tileFloor);
  ASSERT_TRUE(press(XK_t, [&] { return meanSaturation(shot(), tileFloor) < colourful / 3; }));
  const std::optional<double> first = ballAspect("tiled_alone");
  ASSERT_TRUE(first.has_value());
  EXPECT_NEAR(*first, 1.0, 0.08);

  // A second window takes half the screen and the focus: the program's tile narrows while it is
  // inactive, and what it shows must be the scene drawn for the new tile.
  const Window other = x.createWindow("Rollwisp test focus");
  ASSERT_TRUE(waitUntil([&] { return x.placement(window)->width < alone.width * 3 / 4; }))
      << "not tiled beside the other window: " << testing::PrintToString(x.placement(window));
  const Placement beside = *x.placement(window);
  const std::optional<double> narrow = ballAspect("tiled_beside_unfocused");
  ASSERT_TRUE(narrow.has_value());
  EXPECT_NEAR(*narrow, 1.0, 0.08) << "in the tile " << testing::PrintToString(beside);
  EXPECT_TRUE(waitUntil([&] { return yellowPixels(shot(), textArea) > 200; }))
      << "the overlay text is not in the narrowed tile";

  // Focus back on the program, as a click on it gives it: full screen over the whole screen, the
  // scene in every part of it, and back into the tile.
  ASSERT_EQ(std::system("i3-msg '[title=\"^Rollwisp$\"] focus' >/dev/null 2>&1"), 0);
  ASSERT_TRUE(waitUntil([&] { return x.focusedWindow() == window; }));
  EXPECT_TRUE(pressAltEnter([&] { return x.placement(window) == fullScreen; }))
      << "full screen at " << testing::PrintToString(x.placement(window));
  EXPECT_TRUE(waitUntil([&] {
    const Image screen = shot();
    return screen.width == 1920 &&
           litPixels(screen, Region{1440, 0, 480, 1080}) > 480 * 1080 * 9 / 10;
  })) << "the right of the screen is not drawn";
  const std::optional<double> full = ballAspect("tiled_full_screen");
  ASSERT_TRUE(full.has_value());
  EXPECT_NEAR(*full, 1.0, 0.08);
  EXPECT_TRUE(pressAltEnter([&] { return x.placement(window) == beside; }))
      << "back at " << testing::PrintToString(x.placement(window)) << ", the tile was "
      << testing::PrintToString(beside);
  std::cout << "i3: alone " << testing::PrintToString(alone) << ", beside another "
            << testing::PrintToString(beside) << ", full screen "
            << testing::PrintToString(fullScreen) << "\n";
  x.destroyWindow(other);
  expectExitOnEscape();
}

}  // namespace
}  // namespace rollwisp::e2e
