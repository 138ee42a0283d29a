// The command keys: each command on its press edge, Alt held with Enter pressed, and the spring
// constant's steps and bounds from either key of each pair.

#include <gtest/gtest.h>

#include <cmath>

#include "app/command_keys.hpp"
#include "camera/chase_camera.hpp"
#include "program_fixture.hpp"
#include "scene/content.hpp"
#include "scene/view_options.hpp"

namespace rollwisp {
namespace {

class CommandKeysTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    createWindowAndDevice();
    loadContent();
    windows.posted.clear();
    pollWith({});
  }

  // One frame as the frame step runs it: poll, then the commands.
  void frame(std::initializer_list<KeyCode> held) {
    pollWith(held);
    handleCommandKeys();
  }

  int closesPosted() const {
    return static_cast<int>(
        std::count_if(windows.posted.begin(), windows.posted.end(), [](const WindowMessage& m) {
          return m.message == messageClose && m.window == mainWindow && m.wParam == 0 &&
                 m.lParam == 0;
        }));
  }
};

TEST_F(CommandKeysTest, SpringConstantStepsAndStaysWithinBounds) {
  struct Case {
    float start;
    std::initializer_list<KeyCode> keys;
    float expected;
  };
  const Case cases[] = {
      {16.0f, {keyEquals}, 16.0f + 0.1f},
      {16.0f, {keyPadPlus}, 16.0f + 0.1f},
      {16.0f, {keyMinus}, 16.0f - 0.1f},
      {16.0f, {keyPadMinus}, 16.0f - 0.1f},
      {100.0f, {keyEquals}, 100.0f},
      {99.95f, {keyPadPlus}, 100.0f},
      {1.0f, {keyMinus}, 1.0f},
      {1.05f, {keyPadMinus}, 1.0f},
      // Both keys of a pair in one frame change it once.
      {16.0f, {keyEquals, keyPadPlus}, 16.0f + 0.1f},
      {16.0f, {keyMinus, keyPadMinus}, 16.0f - 0.1f},
      // Plus and minus together: first up, then down.
      {16.0f, {keyEquals, keyMinus}, (16.0f + 0.1f) - 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " keys " << c.keys.size());
    camera.springConstant = c.start;
    camera.dampingConstant = -1.0f;
    frame(c.keys);
    EXPECT_EQ(camera.springConstant, c.expected);
    EXPECT_EQ(camera.dampingConstant, 2.0f * std::sqrt(c.expected));
    frame({});
  }
}

TEST_F(CommandKeysTest, KeysThatTypePlusAndMinusOnTheLayoutChangeTheSpringToo) {
  struct Layout {
    const char* name;
    KeyCode plus;   // the key that types + there
    KeyCode minus;  // the key that types -
    KeyCode pressed;
    float expected;
  };
  // DirectInput key codes: 0x1B is right of P, 0x35 right of the full stop, 0x28 right of L.
  const Layout layouts[] = {
      {"German, +", 0x1B, 0x35, 0x1B, 16.0f + 0.1f},
      {"German, -", 0x1B, 0x35, 0x35, 16.0f - 0.1f},
      {"German, the US places still", 0x1B, 0x35, keyEquals, 16.0f + 0.1f},
      {"Dvorak, +", 0x1B, 0x28, 0x1B, 16.0f + 0.1f},
      {"Dvorak, -", 0x1B, 0x28, 0x28, 16.0f - 0.1f},
      {"US: the same key counts once", keyEquals, keyMinus, keyEquals, 16.0f + 0.1f},
      {"no key types either", 0, 0, 0x1B, 16.0f},
      // A layout that typed - on the key of = would change the constant both ways at once.
      {"- on the key of =", keyEquals, keyEquals, keyEquals, 16.0f + 0.1f},
      {"+ on the key of -", keyMinus, keyMinus, keyMinus, 16.0f - 0.1f},
  };
  for (const Layout& c : layouts) {
    SCOPED_TRACE(c.name);
    keyboard.typing = {{'+', c.plus}, {'-', c.minus}};
    camera.springConstant = 16.0f;
    camera.dampingConstant = 8.0f;
    frame({});
    frame({c.pressed});
    EXPECT_EQ(camera.springConstant, c.expected);
    EXPECT_EQ(camera.dampingConstant, 2.0f * std::sqrt(c.expected));
  }
}

TEST_F(CommandKeysTest, HeldKeysActOnceAndAgainAfterRelease) {
  for (int i = 0; i < 5; ++i) {
    frame({keyH, keyT, keyG, keySpace});
  }
  EXPECT_TRUE(showHelp);
  EXPECT_TRUE(texturesOff);
  EXPECT_TRUE(showLagGraph);
  EXPECT_FALSE(camera.springEnabled);
  frame({});
  frame({keyH, keyT, keyG, keySpace});
  EXPECT_FALSE(showHelp);
  EXPECT_FALSE(texturesOff);
  EXPECT_FALSE(showLagGraph);
  EXPECT_TRUE(camera.springEnabled);
}

TEST_F(CommandKeysTest, GShowsAndHidesTheLagGraphAlone) {
  EXPECT_FALSE(showLagGraph);
  frame({keyG});
  EXPECT_TRUE(showLagGraph);
  EXPECT_FALSE(showHelp);
  EXPECT_FALSE(texturesOff);
  EXPECT_TRUE(camera.springEnabled);
  frame({});
  frame({keyG});
  EXPECT_FALSE(showLagGraph);
  // The key next to it on the keyboard (H, 0x23) and the one before (F, 0x21) leave it alone.
  frame({keyH, 0x21});
  EXPECT_FALSE(showLagGraph);
}

TEST_F(CommandKeysTest, EscapeQueuesOneCloseMessagePerPress) {
  frame({keyEscape});
  EXPECT_EQ(closesPosted(), 1);
  // Only queued: the window still exists until the loop dispatches it.
  EXPECT_FALSE(windows.destroyed);
  frame({keyEscape});
  frame({keyEscape});
  EXPECT_EQ(closesPosted(), 1);
  frame({});
  frame({keyEscape});
  EXPECT_EQ(closesPosted(), 2);
}

TEST_F(CommandKeysTest, AltHeldWithEnterPressedSwitchesOncePerPress) {
  struct Step {
    std::initializer_list<KeyCode> held;
    bool fullScreenAfter;
  };
  const Step steps[] = {
      {{keyReturn}, false},               // Enter alone
      {{keyReturn, keyLeftAlt}, false},   // Alt goes down while Enter is held
      {{keyLeftAlt}, false},              // Enter up
      {{keyLeftAlt, keyReturn}, true},    // Enter pressed while Alt is held
      {{keyLeftAlt, keyReturn}, true},    // both held: no repeat
      {{keyLeftAlt}, true},               //
      {{keyRightAlt, keyReturn}, false},  // right Alt acts alike
      {{keyRightAlt}, false},             //
      {{keyRightAlt, keyLeftAlt, keyReturn}, true},
  };
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(index++);
    frame(step.held);
    EXPECT_EQ(fullScreen, step.fullScreenAfter);
  }
  EXPECT_EQ(graphics.resetParameters.size(), 3u);
}

TEST_F(CommandKeysTest, SeveralCommandsActInOneFrame) {
  frame({keyEscape, keyH, keyT, keyG, keySpace, keyEquals});
  EXPECT_EQ(closesPosted(), 1);
  EXPECT_TRUE(showHelp);
  EXPECT_TRUE(texturesOff);
  EXPECT_TRUE(showLagGraph);
  EXPECT_FALSE(camera.springEnabled);
  EXPECT_EQ(camera.springConstant, 16.1f);
}

}  // namespace
}  // namespace rollwisp
