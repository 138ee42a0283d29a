// The XInput gamepad source: XInput's state in the standard layout, and the source
// against the XInput of the platform it runs on (Wine's on this machine): without a pad, and with
// the virtual pad that scripts/test-windows.sh gives Wine's SDL, which Wine's XInput then reads
// as it reads a pad plugged in.

#include "win32_d3d9/xinput_gamepad.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "virtual_pad.hpp"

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

TEST(XInputGamepadTest, ButtonsTakeTheStandardLayout) {
  struct Case {
    WORD mask;
    PadButton button;
  };
  const Case cases[] = {
      {XINPUT_GAMEPAD_A, PadButton::south},
      {XINPUT_GAMEPAD_B, PadButton::east},
      {XINPUT_GAMEPAD_X, PadButton::west},
      {XINPUT_GAMEPAD_Y, PadButton::north},
      {XINPUT_GAMEPAD_LEFT_SHOULDER, PadButton::leftShoulder},
      {XINPUT_GAMEPAD_RIGHT_SHOULDER, PadButton::rightShoulder},
      {XINPUT_GAMEPAD_BACK, PadButton::back},
      {XINPUT_GAMEPAD_START, PadButton::start},
      {XINPUT_GAMEPAD_LEFT_THUMB, PadButton::leftStick},
      {XINPUT_GAMEPAD_RIGHT_THUMB, PadButton::rightStick},
      {XINPUT_GAMEPAD_DPAD_UP, PadButton::dpadUp},
      {XINPUT_GAMEPAD_DPAD_DOWN, PadButton::dpadDown},
      {XINPUT_GAMEPAD_DPAD_LEFT, PadButton::dpadLeft},
      {XINPUT_GAMEPAD_DPAD_RIGHT, PadButton::dpadRight},
  };
  WORD all = 0;
  std::uint32_t allBits = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    XINPUT_GAMEPAD gamepad{};
    gamepad.wButtons = c.mask;
    EXPECT_EQ(padStateOf(gamepad).buttons, padBit(c.button));
    all |= c.mask;
    allBits |= padBit(c.button);
  }
  XINPUT_GAMEPAD gamepad{};
  gamepad.wButtons = all;
  EXPECT_EQ(padStateOf(gamepad).buttons, allBits);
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

// The pad is worked through the folder that ROLLWISP_VIRTUAL_PAD names, which Wine shows on its
// drive Z:, by the library preloaded into Wine's own processes (tests/e2e/virtual_pad.cpp).
class VirtualPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("ROLLWISP_VIRTUAL_PAD");
    if (folder == nullptr) {
      GTEST_SKIP() << "needs the virtual pad in Wine's SDL, as scripts/test-windows.sh runs it";
    }
    folder_ = std::string("Z:") + folder;
  }

  // Hands the pad a command and waits until it has been applied.
  void command(const std::string& line) {
    if (HasFatalFailure()) {
      return;
    }
    {
      std::ofstream commands(folder_ + "/commands", std::ios::app);
      commands << line << "\n";
    }
    ++sent_;
    ASSERT_TRUE(waitFor([&] {
      std::ifstream file(folder_ + "/applied");
      int applied = 0;
      return file >> applied && applied >= sent_;
    })) << "the pad did not take \""
        << line << "\"";
  }

  // Reads the pad until a read shows what is looked for, or a deadline passes.
  PadState readUntil(XInputGamepad& gamepad, const std::function<bool(const PadState&)>& wanted) {
    PadState state;
    waitFor([&] {
      state = gamepad.readPad();
      return wanted(state);
    });
    return state;
  }

  static bool waitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
      if (std::chrono::steady_clock::now() >= end) {
        return false;
      }
      Sleep(20);
    }
    return true;
  }

  std::string folder_;
  int sent_ = 0;
};

std::string button(int number, bool held) {
  return "button " + std::to_string(number) + (held ? " 1" : " 0");
}

TEST_F(VirtualPadTest, APadConnectedWhileRunningIsReadUntilItIsRemoved) {
  namespace shape = e2e::virtual_pad;
  XInputGamepad gamepad;
  EXPECT_FALSE(gamepad.readPad().connected);
  command("attach controller");
  EXPECT_TRUE(readUntil(gamepad, [](const PadState& s) { return s.connected; }).connected)
      << "the pad connected was never read";

  command("axis " + std::to_string(shape::axisLeftY) + " -32768");
  EXPECT_EQ(readUntil(gamepad, [](const PadState& s) { return s.leftY != 0.0f; }).leftY, -1.0f)
      << "pushed forwards";
  command("axis " + std::to_string(shape::axisLeftY) + " 0");
  command("axis " + std::to_string(shape::axisLeftX) + " 32767");
  const PadState right = readUntil(gamepad, [](const PadState& s) { return s.leftX != 0.0f; });
  EXPECT_EQ(right.leftX, 1.0f);
  // At rest within a step of XInput's: Wine's report of a centred axis rounds to -1.
  EXPECT_NEAR(right.leftY, 0.0f, 2.0f / 32767.0f);
  command("axis " + std::to_string(shape::axisLeftX) + " 0");

  struct Case {
    int number;
    PadButton button;
  };
  const Case cases[] = {
      {shape::buttonA, PadButton::south},
      {shape::buttonY, PadButton::north},
      {shape::buttonStart, PadButton::start},
      {shape::buttonRightShoulder, PadButton::rightShoulder},
      {shape::buttonDpadUp, PadButton::dpadUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    command(button(c.number, true));
    EXPECT_EQ(readUntil(gamepad, [](const PadState& s) { return s.buttons != 0; }).buttons,
              padBit(c.button));
    command(button(c.number, false));
    EXPECT_EQ(readUntil(gamepad, [](const PadState& s) { return s.buttons == 0; }).buttons, 0u);
  }

  // A pressed and released between two reads is not seen at all: the read that first sees B,
  // held after A went up, holds B alone.
  command(button(shape::buttonA, true));
  command(button(shape::buttonA, false));
  command(button(shape::buttonB, true));
  EXPECT_EQ(readUntil(gamepad, [](const PadState& s) { return s.buttons != 0; }).buttons,
            padBit(PadButton::east));
  command(button(shape::buttonB, false));
  EXPECT_EQ(readUntil(gamepad, [](const PadState& s) { return s.buttons == 0; }).buttons, 0u);

  command(button(shape::buttonA, true));
  readUntil(gamepad, [](const PadState& s) { return s.buttons != 0; });
  command("detach");
  EXPECT_FALSE(readUntil(gamepad, [](const PadState& s) { return !s.connected; }).connected)
      << "the pad removed while held is still read";
}

}  // namespace
}  // namespace rollwisp::win32_d3d9
