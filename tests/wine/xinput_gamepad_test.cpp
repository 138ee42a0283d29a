// The XInput gamepad source: XInput's state and keystrokes in the standard layout, and the source
// against the XInput of the platform it runs on (Wine's on this machine, which has no pad).

#include "win32_d3d9/xinput_gamepad.hpp"

#include <gtest/gtest.h>

namespace rollwisp::win32_d3d9 {
namespace {

TEST(XInputGamepadTest, TheSticksTravelRunsFromMinusOneToOneWithYTowardsThePlayer) {
  struct Case {
    SHORT x;
    SHORT y;
    float leftX;
    float leftY;
  };
  const Case cases[] = {
      {0, 0, 0.0f, 0.0f},
      {32767, 0, 1.0f, 0.0f},
      {-32768, 0, -1.0f, 0.0f},
      {-32767, 0, -1.0f, 0.0f},
      // XInput's y grows upwards: pushed forwards is towards -1 here.
      {0, 32767, 0.0f, -1.0f},
      {0, -32768, 0.0f, 1.0f},
      {16384, -16384, 16384.0f / 32767.0f, 16384.0f / 32767.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    XINPUT_GAMEPAD gamepad{};
    gamepad.sThumbLX = c.x;
    gamepad.sThumbLY = c.y;
    // The right stick is no part of the state.
    gamepad.sThumbRX = 32767;
    const PadState state = padStateOf(gamepad);
    EXPECT_TRUE(state.connected);
    EXPECT_EQ(state.leftX, c.leftX);
    EXPECT_EQ(state.leftY, c.leftY);
    EXPECT_EQ(state.buttons, 0u);
  }
}

TEST(XInputGamepadTest, ButtonsAndKeystrokesTakeTheStandardLayout) {
  struct Case {
    WORD mask;
    WORD virtualKey;
    PadButton button;
  };
  const Case cases[] = {
      {XINPUT_GAMEPAD_A, VK_PAD_A, PadButton::south},
      {XINPUT_GAMEPAD_B, VK_PAD_B, PadButton::east},
      {XINPUT_GAMEPAD_X, VK_PAD_X, PadButton::west},
      {XINPUT_GAMEPAD_Y, VK_PAD_Y, PadButton::north},
      {XINPUT_GAMEPAD_LEFT_SHOULDER, VK_PAD_LSHOULDER, PadButton::leftShoulder},
      {XINPUT_GAMEPAD_RIGHT_SHOULDER, VK_PAD_RSHOULDER, PadButton::rightShoulder},
      {XINPUT_GAMEPAD_BACK, VK_PAD_BACK, PadButton::back},
      {XINPUT_GAMEPAD_START, VK_PAD_START, PadButton::start},
      {XINPUT_GAMEPAD_LEFT_THUMB, VK_PAD_LTHUMB_PRESS, PadButton::leftStick},
      {XINPUT_GAMEPAD_RIGHT_THUMB, VK_PAD_RTHUMB_PRESS, PadButton::rightStick},
      {XINPUT_GAMEPAD_DPAD_UP, VK_PAD_DPAD_UP, PadButton::dpadUp},
      {XINPUT_GAMEPAD_DPAD_DOWN, VK_PAD_DPAD_DOWN, PadButton::dpadDown},
      {XINPUT_GAMEPAD_DPAD_LEFT, VK_PAD_DPAD_LEFT, PadButton::dpadLeft},
      {XINPUT_GAMEPAD_DPAD_RIGHT, VK_PAD_DPAD_RIGHT, PadButton::dpadRight},
  };
  WORD all = 0;
  std::uint32_t allBits = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    XINPUT_GAMEPAD gamepad{};
    gamepad.wButtons = c.mask;
    EXPECT_EQ(padStateOf(gamepad).buttons, padBit(c.button));
    EXPECT_EQ(padBitOfKeystroke(c.virtualKey), padBit(c.button));
    all |= c.mask;
    allBits |= padBit(c.button);
  }
  XINPUT_GAMEPAD gamepad{};
  gamepad.wButtons = all;
  EXPECT_EQ(padStateOf(gamepad).buttons, allBits);
  // The sticks' directions as keystrokes are no buttons.
  EXPECT_EQ(padBitOfKeystroke(VK_PAD_LTHUMB_UP), 0u);
  EXPECT_EQ(padBitOfKeystroke(VK_PAD_RTHUMB_DOWNLEFT), 0u);
}

TEST(XInputGamepadTest, TriggersAreHeldPastXInputsThreshold) {
  XINPUT_GAMEPAD gamepad{};
  gamepad.bLeftTrigger = XINPUT_GAMEPAD_TRIGGER_THRESHOLD;
  gamepad.bRightTrigger = XINPUT_GAMEPAD_TRIGGER_THRESHOLD;
  EXPECT_EQ(padStateOf(gamepad).buttons, 0u);
  gamepad.bLeftTrigger = XINPUT_GAMEPAD_TRIGGER_THRESHOLD + 1;
  EXPECT_EQ(padStateOf(gamepad).buttons, padBit(PadButton::leftTrigger));
  gamepad.bRightTrigger = 255;
  EXPECT_EQ(padStateOf(gamepad).buttons,
            padBit(PadButton::leftTrigger) | padBit(PadButton::rightTrigger));
}

TEST(XInputGamepadTest, WithNoPadOnAnySlotThereIsNone) {
  XInputGamepad gamepad;
  // Two rounds of the four slots.
  for (int read = 0; read < 2 * XUSER_MAX_COUNT; ++read) {
    EXPECT_FALSE(gamepad.readPad().connected) << read;
  }
  gamepad.forgetPresses();
  EXPECT_FALSE(gamepad.readPad().connected);
}

}  // namespace
}  // namespace rollwisp::win32_d3d9
