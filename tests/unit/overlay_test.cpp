// The overlay text byte for byte, and where and how it is drawn.

#include <gtest/gtest.h>

#include <iomanip>
#include <iterator>
#include <sstream>

#include "app/display_mode.hpp"
#include "camera/chase_camera.hpp"
#include "program_fixture.hpp"
#include "scene/content.hpp"
#include "scene/overlay.hpp"
#include "scene/view_options.hpp"

namespace rollwisp {
namespace {

// Every test starts with a window, a device and loaded content. The base set-up has to run first,
// because the later steps build on the fixture that it prepares.
class OverlayTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    createWindowAndDevice();
    loadContent();
  }
};

TEST_F(OverlayTest, HelpListsTheKeys) {
  showHelp = true;
  // The whole string is compared, so the blank lines and the missing newline at the end count too.
  EXPECT_EQ(overlay.text(),
            "Press W or UP to roll the ball forwards\n"
            "Press S or DOWN to roll the ball backwards\n"
            "Press D or RIGHT to turn the ball to the right\n"
            "Press A or LEFT to turn the ball to the left\n"
            "\n"
            "Press T to toggle color map textures on and off\n"
            "Press SPACE to enable and disable the camera's spring system\n"
            "Press + and - to change the camera's spring constant\n"
            "Press G to show and hide the camera's lag graph\n"
            "Press ALT and ENTER to toggle full screen\n"
            "Press ESC to exit\n"
            "\n"
            "Press H to hide help");
}

TEST_F(OverlayTest, StatusShowsCountsAsIntegersAndConstantsWithTwoDecimals) {
  struct Case {
    std::int32_t fps;
    std::uint32_t samples;
    std::uint32_t anisotropy;
    bool spring;
    float springConstant;
    float damping;
    std::string text;
  };
  // Each text follows directly from the values set below, and the overlay neither checks nor
  // adjusts them. 3.1622777 is cut to 3.16 and 16.0 is padded to 16.00, while an anisotropy of 0
  // still prints as 0x.
  const Case cases[] = {
      {60, 8, 16, true, 16.0f, 8.0f,
       "FPS: 60\n"
       "Multisample anti-aliasing: 8x\n"
       "Anisotropic filtering: 16x\n"
       "\n"
       "Camera\n"
       "  Spring enabled\n"
       "  Spring constant: 16.00\n"
       "  Damping constant: 8.00\n"
       "\n"
       "Press H to display help"},
      {0, 1, 1, false, 2.5f, 3.1622777f,
       "FPS: 0\n"
       "Multisample anti-aliasing: 1x\n"
       "Anisotropic filtering: 1x\n"
       "\n"
       "Camera\n"
       "  Spring disabled\n"
       "  Spring constant: 2.50\n"
       "  Damping constant: 3.16\n"
       "\n"
       "Press H to display help"},
      {1234, 16, 0, true, 16.1f, 8.0249610f,
       "FPS: 1234\n"
       "Multisample anti-aliasing: 16x\n"
       "Anisotropic filtering: 0x\n"
       "\n"
       "Camera\n"
       "  Spring enabled\n"
       "  Spring constant: 16.10\n"
       "  Damping constant: 8.02\n"
       "\n"
       "Press H to display help"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    framesPerSecond = c.fps;
    msaaSamples = c.samples;
    maxAnisotropy = c.anisotropy;
    camera.springEnabled = c.spring;
    camera.springConstant = c.springConstant;
    camera.dampingConstant = c.damping;
    EXPECT_EQ(overlay.text(), c.text);
  }
}

// The numbers read as a standard stream in fixed notation with precision 2 writes them, at the
// edges of rounding and of size too.
TEST_F(OverlayTest, NumbersReadAsAFixedTwoDecimalStreamWritesThem) {
  // As floats, 2.675 and 1.005 lie just below the written decimal and round down to 2.67 and 1.00,
  // while 99.995 lies just above and carries to 100.00. 0.125 and 0.375 are exact ties, -0.0 keeps
  // its sign, and the largest float needs 39 digits before the point, which tests the room for the
  // text.
  const float constants[] = {0.125f,  0.375f,    2.675f, 1.005f,        0.0f,   -0.0f,
                             99.995f, -3.14159f, 1.0e7f, 3.4028235e38f, 1.0e-9f};
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int.
  const std::int32_t rates[] = {0, 7, -1, 2147483647, -2147483647 - 1};
  for (std::size_t i = 0; i < std::size(constants); ++i) {
    SCOPED_TRACE(constants[i]);
    // There are fewer rates than constants, so the index wraps round: the sixth pass uses 0 again.
    framesPerSecond = rates[i % std::size(rates)];
    msaaSamples = 4294967295u;
    camera.springConstant = constants[i];
    // The constants are taken from the far end, so in all but the middle pass the two lines show
    // different entries and a mix-up would be seen.
    camera.dampingConstant = constants[std::size(constants) - 1 - i];
    std::ostringstream expected;
    // The anisotropy and the spring switch keep the fixture's values, so they are read here and
    // not written out as fixed text.
    expected << std::fixed << std::setprecision(2) << "FPS: " << framesPerSecond << "\n"
             << "Multisample anti-aliasing: " << msaaSamples << "x\n"
             << "Anisotropic filtering: " << maxAnisotropy << "x\n\nCamera\n  Spring "
             << (camera.springEnabled ? "enabled" : "disabled") << "\n"
             << "  Spring constant: " << camera.springConstant << "\n"
             << "  Damping constant: " << camera.dampingConstant << "\n\nPress H to display help";
    EXPECT_EQ(overlay.text(), expected.str());
  }
}

TEST_F(OverlayTest, DrawnInYellowFromTheClientCornerInBothModes) {
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode);
    // Emptied so that the count below covers this pass's draw alone.
    graphics.textDraws.clear();
    overlay.draw();
    ASSERT_EQ(graphics.textDraws.size(), 1u);
    const FakeGraphics::TextDraw& draw = graphics.textDraws[0];
    EXPECT_EQ(draw.text, overlay.text());
    // A count of -1 tells the text call to find the end by the terminating zero.
    EXPECT_EQ(draw.count, -1);
    EXPECT_EQ(draw.rect.left, 4);
    EXPECT_EQ(draw.rect.top, 2);
    // The first pass is windowed with a client area of 960 by 540, and the switch at the end of
    // the loop makes the second full screen at 1920 by 1080. The rectangle must follow the current
    // size, while its corner stays at (4, 2).
    EXPECT_EQ(draw.rect.right, mode == 0 ? 960 : 1920);
    EXPECT_EQ(draw.rect.bottom, mode == 0 ? 540 : 1080);
    EXPECT_EQ(draw.format, 0x40u);
    // In alpha, red, green, blue order this is opaque, with full red and green and no blue.
    EXPECT_EQ(draw.color, 0xFFFFFF00u);
    switchDisplayMode();
  }
}

}  // namespace
}  // namespace rollwisp
