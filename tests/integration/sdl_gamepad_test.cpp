// The SDL gamepad source against SDL's own virtual joysticks: pads connected and removed while
// it runs, the standard layout from SDL's mapping, presses shorter than a read, and a mapping
// that SDL_GAMECONTROLLERCONFIG adds for a joystick SDL's database does not know.

#include "sdl/sdl_gamepad.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace rollwisp::sdl {
namespace {

// SDL's mapping of a virtual game controller numbers its buttons in SDL's own order.
constexpr int virtualButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
constexpr int virtualAxes = SDL_CONTROLLER_AXIS_MAX;

class SdlGamepadTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    if (SDL_NumJoysticks() != 0) {
      GTEST_SKIP() << "a joystick of this machine is connected; these tests need none but theirs";
    }
  }
  void TearDown() override {
    while (SDL_NumJoysticks() > 0 && SDL_JoystickIsVirtual(0)) {
      SDL_JoystickDetachVirtual(0);
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  // A virtual joystick and its opened handle, to set its state with.
  SDL_Joystick* attach(SDL_JoystickType type, Uint16 product, const char* name) {
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = static_cast<Uint16>(type);
    description.naxes = virtualAxes;
    description.nbuttons = virtualButtons;
    description.vendor_id = 0x1209;
    description.product_id = product;
    description.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&description);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    return joystick;
  }
  SDL_Joystick* attachController(Uint16 product = 0x0001) {
    return attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, product, "Virtual Pad");
  }
  static void detach(SDL_Joystick* joystick) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == id) {
        SDL_JoystickDetachVirtual(index);
      }
    }
  }

  // What the program's loop does between two reads: SDL's events are pumped and drained.
  static PadState pumpAndRead(SdlGamepad& pad) {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return pad.readPad();
  }
};

TEST_F(SdlGamepadTest, APadConnectedWhileRunningIsReadInTheStandardLayout) {
  SdlGamepad pad;
  EXPECT_FALSE(pumpAndRead(pad).connected);

  SDL_Joystick* joystick = attachController();
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  PadState state = pumpAndRead(pad);
  ASSERT_TRUE(state.connected);
  EXPECT_EQ(state.leftX, 1.0f);
  EXPECT_EQ(state.leftY, -1.0f);
  EXPECT_EQ(state.buttons, 0u);

  struct Case {
    SDL_GameControllerButton button;
    PadButton padButton;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, PadButton::south},
      {SDL_CONTROLLER_BUTTON_B, PadButton::east},
      {SDL_CONTROLLER_BUTTON_X, PadButton::west},
      {SDL_CONTROLLER_BUTTON_Y, PadButton::north},
      {SDL_CONTROLLER_BUTTON_BACK, PadButton::back},
      {SDL_CONTROLLER_BUTTON_START, PadButton::start},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::leftShoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::rightShoulder},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::dpadUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::dpadDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::dpadLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::dpadRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    SDL_JoystickSetVirtualButton(joystick, c.button, SDL_PRESSED);
    EXPECT_EQ(pumpAndRead(pad).buttons, padBit(c.padButton));
    // Held: down in every read.
    EXPECT_EQ(pumpAndRead(pad).buttons, padBit(c.padButton));
    SDL_JoystickSetVirtualButton(joystick, c.button, SDL_RELEASED);
    EXPECT_EQ(pumpAndRead(pad).buttons, 0u);
  }
}

TEST_F(SdlGamepadTest, APressShorterThanAReadCountsOnce) {
  SDL_Joystick* joystick = attachController();
  SdlGamepad pad;
  ASSERT_TRUE(pumpAndRead(pad).connected);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  SDL_PumpEvents();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  const PadState tapped = pumpAndRead(pad);
  EXPECT_EQ(tapped.buttons, padBit(PadButton::south));
  EXPECT_EQ(pumpAndRead(pad).buttons, 0u);
}

TEST_F(SdlGamepadTest, APadRemovedWhileHeldIsGoneAndTheNextOneTakesOver) {
  SDL_Joystick* first = attachController(0x0001);
  SdlGamepad pad;
  SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  ASSERT_TRUE(pumpAndRead(pad).connected);

  // A second pad, connected later, waits while the first is there.
  SDL_Joystick* second = attachController(0x0002);
  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
  PadState state = pumpAndRead(pad);
  EXPECT_EQ(state.leftY, -1.0f);
  EXPECT_EQ(state.buttons, padBit(PadButton::start));

  detach(first);
  state = pumpAndRead(pad);
  ASSERT_TRUE(state.connected);
  EXPECT_EQ(state.leftY, 0.0f);
  EXPECT_EQ(state.buttons, padBit(PadButton::east));

  detach(second);
  EXPECT_FALSE(pumpAndRead(pad).connected);
  // And one connected again is found.
  SDL_Joystick* third = attachController(0x0003);
  SDL_JoystickSetVirtualButton(third, SDL_CONTROLLER_BUTTON_Y, SDL_PRESSED);
  state = pumpAndRead(pad);
  ASSERT_TRUE(state.connected);
  EXPECT_EQ(state.buttons, padBit(PadButton::north));
}

TEST_F(SdlGamepadTest, AJoystickTheDatabaseDoesNotKnowIsNoPadUnlessTheEnvironmentMapsIt) {
  const auto attachUnknown = [&] {
    SDL_Joystick* joystick = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 0x7A11, "Unknown Stick");
    SDL_JoystickSetVirtualButton(joystick, 3, SDL_PRESSED);
    return joystick;
  };
  SDL_Joystick* joystick = attachUnknown();
  {
    SdlGamepad pad;
    EXPECT_FALSE(pumpAndRead(pad).connected);
  }
  // The joystick's GUID with the name's check sum left out, which matches any name.
  char guid[33] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof(guid));
  std::string anyName(guid);
  anyName.replace(4, 4, "0000");
  const std::string mapping = anyName + ",Mapped Stick,a:b3,leftx:a0,lefty:a1,";

  // SDL reads the variable as its joysticks start, as they do in the program.
  detach(joystick);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  ASSERT_EQ(setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1), 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  attachUnknown();
  {
    SdlGamepad pad;
    const PadState state = pumpAndRead(pad);
    EXPECT_TRUE(state.connected) << mapping;
    EXPECT_EQ(state.buttons, padBit(PadButton::south));
  }
  unsetenv("SDL_GAMECONTROLLERCONFIG");
}

}  // namespace
}  // namespace rollwisp::sdl
