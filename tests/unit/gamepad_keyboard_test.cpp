// A gamepad behind the keyboard: its keys merged into the keyboard's snapshots, with the edges,
// taps, focus and removal of a keyboard's own keys, and the commands and driving it gives the
// program.

#include "input/gamepad_keyboard.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/main_loop.hpp"
#include "camera/chase_camera.hpp"
#include "fakes/fakes.hpp"
#include "input/key_input.hpp"
#include "motion/rolling_body.hpp"
#include "program_fixture.hpp"
#include "scene/content.hpp"
#include "scene/view_options.hpp"

namespace rollwisp {
namespace {

using testing::ElementsAre;

// KeyInput sees only the merged source here, so a test changes the keyboard and the pad separately
// and checks what one poll makes of both. The pad has to be marked connected, since its keys count
// for nothing otherwise.
class GamepadKeyboardTest : public testing::Test {
 protected:
  void SetUp() override {
    KeyInput::resetForTests();
    KeyInput::instance().setSource(&source);
    pad.state.connected = true;
  }
  // Runs while the fixture's members still exist. KeyInput outlives the test, so it has to release
  // the fake device before the fakes are destroyed.
  void TearDown() override { KeyInput::resetForTests(); }

  static KeyInput& keys() { return KeyInput::instance(); }

  FakeKeyboard keyboard;
  FakeGamepad pad;
  GamepadKeyboardSource source{keyboard, pad};
};

TEST_F(GamepadKeyboardTest, CreationTakesTheKeyboardsOwnStepsInOrder) {
  ASSERT_TRUE(keys().create());
  EXPECT_THAT(keyboard.calls,
              ElementsAre(KeyboardCall::moduleHandle, KeyboardCall::foregroundWindow,
                          KeyboardCall::createInput, KeyboardCall::createKeyboard,
                          KeyboardCall::setDataFormat, KeyboardCall::setCooperativeLevel,
                          KeyboardCall::acquire));
  EXPECT_EQ(keyboard.createdForInstance, keyboard.instance);
  EXPECT_EQ(keyboard.cooperativeWindow, keyboard.window);
  EXPECT_EQ(keyboard.cooperativeFlags, 6u);
  keys().destroy();
  EXPECT_EQ(keyboard.liveInputs + keyboard.liveDevices, 0);
}

TEST_F(GamepadKeyboardTest, FailedCreationKeepsWhatWasMadeForTheKeyboardToRelease) {
  struct Case {
    // A pointer to the result field of one creation step; writing failResult through it makes just
    // that step fail.
    decltype(&FakeKeyboard::createInputResult) step;
    bool inputMade;
    bool deviceMade;
  };
  const Case cases[] = {
      {&FakeKeyboard::createInputResult, false, false},
      {&FakeKeyboard::createKeyboardResult, true, false},
      {&FakeKeyboard::setCooperativeLevelResult, true, true},
  };
  for (const Case& c : cases) {
    KeyInput::resetForTests();
    FakeKeyboard failing;
    failing.*c.step = failResult;
    GamepadKeyboardSource failingSource{failing, pad};
    KeyInput::instance().setSource(&failingSource);
    EXPECT_FALSE(keys().create());
    EXPECT_EQ(keys().directInput != nullptr, c.inputMade);
    EXPECT_EQ(keys().keyboardDevice != nullptr, c.deviceMade);
    // Reset while the two local fakes are still alive: the partly made objects are released to the
    // one that counts them, and KeyInput is not left using a local.
    KeyInput::resetForTests();
    EXPECT_EQ(failing.liveInputs + failing.liveDevices, 0);
  }
}

TEST_F(GamepadKeyboardTest, APadKeyIsPressedOnceAndDownUntilReleased) {
  // This poll creates the device and takes a snapshot with the keys up, which gives the later
  // press something to be an edge against.
  keys().poll();
  pad.state.leftY = -1.0f;
  pad.hold(PadButton::south);
  for (int poll = 0; poll < 3; ++poll) {
    keys().poll();
    EXPECT_TRUE(keys().isDown(keyW)) << poll;
    EXPECT_EQ(keys().wasPressed(keyW), poll == 0) << poll;
    EXPECT_EQ(keys().wasPressed(keySpace), poll == 0) << poll;
  }
  pad.state.leftY = 0.0f;
  pad.release(PadButton::south);
  keys().poll();
  EXPECT_FALSE(keys().isDown(keyW));
  EXPECT_FALSE(keys().isDown(keySpace));
  EXPECT_EQ(pad.reads, 5);
}

// Edges come from comparing merged snapshots, so KeyInput cannot tell which of the two devices
// holds H. As long as one of them does at each poll, the key stays down and no second press
// appears.
TEST_F(GamepadKeyboardTest, AKeyHeldByTheKeyboardOrThePadIsOneHold) {
  keys().poll();
  keyboard.press(keyH);
  keys().poll();
  EXPECT_TRUE(keys().wasPressed(keyH));
  // The pad takes over the hold before the keyboard lets go: no new press.
  pad.hold(PadButton::north);
  keys().poll();
  keyboard.release(keyH);
  keys().poll();
  EXPECT_TRUE(keys().isDown(keyH));
  EXPECT_FALSE(keys().wasPressed(keyH));
  // And back.
  keyboard.press(keyH);
  pad.release(PadButton::north);
  keys().poll();
  EXPECT_TRUE(keys().isDown(keyH));
  EXPECT_FALSE(keys().wasPressed(keyH));
  keyboard.release(keyH);
  keys().poll();
  EXPECT_FALSE(keys().isDown(keyH));
  // The keyboard's other keys are its own.
  keyboard.press(keyEscape);
  pad.hold(PadButton::east);
  keys().poll();
  EXPECT_TRUE(keys().wasPressed(keyEscape));
  EXPECT_TRUE(keys().wasPressed(keyT));
}

TEST_F(GamepadKeyboardTest, ATapShorterThanAFrameActsOnce) {
  keys().poll();
  pad.tap(PadButton::rightShoulder);
  keys().poll();
  EXPECT_TRUE(keys().wasPressed(keyEquals));
  keys().poll();
  EXPECT_FALSE(keys().isDown(keyEquals));
  EXPECT_FALSE(keys().wasPressed(keyEquals));
}

TEST_F(GamepadKeyboardTest, WithoutTheFocusThePadIsNotReadAndItsTapsAreForgotten) {
  keys().poll();
  const int readsBefore = pad.reads;
  // A tap the pad kept from before the focus went, and one while it is away.
  pad.tap(PadButton::north);
  keyboard.loseFocus();
  // The stick stays over through the whole absence, unlike the taps: after the return it counts as
  // a new press of D, since no snapshot taken before has D down.
  pad.state.leftX = 1.0f;
  for (int poll = 0; poll < 3; ++poll) {
    pad.tap(PadButton::start);
    keys().poll();
    EXPECT_FALSE(keys().isDown(keyD)) << poll;
    EXPECT_FALSE(keys().isDown(keyReturn)) << poll;
  }
  EXPECT_EQ(pad.reads, readsBefore);
  EXPECT_GT(pad.forgets, 0);
  // Back in the foreground the pad is read with the keyboard again, without those taps.
  keyboard.gainFocus();
  keys().poll();
  EXPECT_TRUE(keys().isDown(keyD));
  EXPECT_TRUE(keys().wasPressed(keyD));
  EXPECT_FALSE(keys().isDown(keyH));
  EXPECT_FALSE(keys().isDown(keyReturn));
}

TEST_F(GamepadKeyboardTest, APadRemovedWhileHeldLetsGoOfItsKeys) {
  pad.state.leftY = -1.0f;
  pad.hold(PadButton::dpadLeft);
  keys().poll();
  EXPECT_TRUE(keys().isDown(keyW));
  EXPECT_TRUE(keys().isDown(keyA));
  // The stick and button values are left as they were, so only the connection flag can release W
  // and A.
  pad.state.connected = false;
  keys().poll();
  EXPECT_FALSE(keys().isDown(keyW));
  EXPECT_FALSE(keys().isDown(keyA));
}

TEST_F(GamepadKeyboardTest, TheKeyboardsLayoutIsAskedThrough) {
  keyboard.typing['+'] = keyRightBracket;
  EXPECT_EQ(KeyInput::instance().keyTyping('+'), keyRightBracket);
  EXPECT_EQ(KeyInput::instance().keyTyping('-'), keyMinus);
}

// The program's frame step with a pad merged into its keyboard.
class GamepadProgramTest : public ProgramTest {
 protected:
  // The merged source goes in after the base set-up and before the first frame. That idle frame
  // leaves a snapshot with the keys up, so a key held in a test's own first frame counts as a
  // press.
  void SetUp() override {
    ProgramTest::SetUp();
    KeyInput::instance().setSource(&source);
    createWindowAndDevice();
    loadContent();
    stepFrame(frameSeconds);
  }

  static constexpr float frameSeconds = 1.0f / 60.0f;
  FakeGamepad pad;
  GamepadKeyboardSource source{keyboard, pad};
};

// Each case runs ten frames from the same start twice, once with the pad and once with the keys it
// stands for. Both runs end in the same key codes and so the same arithmetic, which is why the
// results are compared exactly and not within a tolerance.
TEST_F(GamepadProgramTest, TheStickAndTheDpadDriveTheBallAsTheKeysDo) {
  struct Case {
    PadState pad;
    std::initializer_list<KeyCode> keys;
  };
  const Case cases[] = {
      {{true, 0.0f, -0.8f, 0}, {keyW}},
      {{true, 0.0f, 0.9f, 0}, {keyS}},
      {{true, 1.0f, 0.0f, 0}, {keyD}},
      {{true, -0.6f, -0.6f, 0}, {keyW, keyA}},
      {{true, 0.1f, 0.1f, 0}, {}},
      {{true, 0.0f, 0.0f, padBit(PadButton::dpadUp) | padBit(PadButton::dpadRight)}, {keyW, keyD}},
  };
  const RollingBody startBall = ball;
  const ChaseCamera startCamera = camera;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stick at " << c.pad.leftX << ", " << c.pad.leftY);
    ball = startBall;
    camera = startCamera;
    pad.state = c.pad;
    for (int frame = 0; frame < 10; ++frame) {
      stepFrame(frameSeconds);
    }
    const RollingBody padBall = ball;
    const Vector3 padEye = camera.eye;
    // A frame at rest lets the pad's keys go before the keyboard's run. It may still move the ball
    // and camera, so both are restored after it.
    pad.state = PadState{};
    stepFrame(frameSeconds);

    ball = startBall;
    camera = startCamera;
    for (const KeyCode key : c.keys) {
      keyboard.press(key);
    }
    for (int frame = 0; frame < 10; ++frame) {
      stepFrame(frameSeconds);
    }
    // Guards against two runs that agree because nothing happened: W and S show in the position, A
    // and D alone in the heading. The stick at 0.1, 0.1 lies in the dead zone and must leave both
    // unchanged.
    const bool moved =
        ball.position.z != startBall.position.z || ball.forward.x != startBall.forward.x;
    EXPECT_EQ(moved, c.keys.size() > 0);
    EXPECT_EQ(ball.position.x, padBall.position.x);
    EXPECT_EQ(ball.position.z, padBall.position.z);
    EXPECT_EQ(ball.forward.x, padBall.forward.x);
    EXPECT_EQ(ball.forward.z, padBall.forward.z);
    EXPECT_EQ(camera.eye.x, padEye.x);
    EXPECT_EQ(camera.eye.z, padEye.z);
    std::fill(std::begin(keyboard.keys), std::end(keyboard.keys), std::uint8_t{0});
    stepFrame(frameSeconds);
  }
}

TEST_F(GamepadProgramTest, ButtonsGiveTheCommandsOncePerPress) {
  pad.hold(PadButton::south);
  pad.hold(PadButton::east);
  pad.hold(PadButton::west);
  pad.hold(PadButton::north);
  pad.hold(PadButton::rightShoulder);
  for (int frame = 0; frame < 3; ++frame) {
    stepFrame(frameSeconds);
  }
  EXPECT_FALSE(camera.springEnabled);
  EXPECT_TRUE(texturesOff);
  EXPECT_TRUE(showLagGraph);
  EXPECT_TRUE(showHelp);
  // One step of 0.1 from 16; a command repeated in each of the three frames would have added
  // three.
  EXPECT_EQ(camera.springConstant, 16.0f + 0.1f);
  pad.state.buttons = padBit(PadButton::leftShoulder);
  stepFrame(frameSeconds);
  // Repeats the program's two float operations, since adding and then subtracting 0.1f need not
  // give exactly 16.
  EXPECT_EQ(camera.springConstant, (16.0f + 0.1f) - 0.1f);
  // Letting go of the other buttons toggled nothing back.
  EXPECT_FALSE(camera.springEnabled);
  EXPECT_TRUE(texturesOff);
  EXPECT_TRUE(showLagGraph);
  EXPECT_TRUE(showHelp);
}

TEST_F(GamepadProgramTest, StartSwitchesTheDisplayModeAsAltAndEnterDo) {
  pad.hold(PadButton::start);
  stepFrame(frameSeconds);
  EXPECT_TRUE(fullScreen);
  stepFrame(frameSeconds);
  EXPECT_TRUE(fullScreen);
  pad.release(PadButton::start);
  // A frame with Start up is needed between the two presses, or the tap would only continue the
  // hold.
  stepFrame(frameSeconds);
  pad.tap(PadButton::start);
  stepFrame(frameSeconds);
  EXPECT_FALSE(fullScreen);
  // One device reset for each switch, and none for the frame in which Start was merely held.
  EXPECT_EQ(graphics.resetParameters.size(), 2u);
}

}  // namespace
}  // namespace rollwisp
