#pragma once
// The gamepad source behind the keyboard: the first connected pad's stick and buttons, in the
// standard layout that SDL's game controllers, the browser's "standard" mapping and XInput share.

#include <cstdint>

namespace rollwisp {

// The buttons, numbered as the browser's standard layout numbers them.
enum class PadButton : std::uint8_t {
  south = 0,  // A on an Xbox pad, cross on a PlayStation one
  east = 1,
  west = 2,
  north = 3,
  leftShoulder = 4,
  rightShoulder = 5,
  leftTrigger = 6,
  rightTrigger = 7,
  back = 8,
  start = 9,
  leftStick = 10,
  rightStick = 11,
  dpadUp = 12,
  dpadDown = 13,
  dpadLeft = 14,
  dpadRight = 15,
  guide = 16,
};

inline constexpr std::uint32_t padBit(PadButton button) {
  return std::uint32_t{1} << static_cast<unsigned>(button);
}

struct PadState {
  bool connected = false;
  // The left stick, each axis from -1 to 1: x grows to the right, y grows towards the player
  // (pulled back), as SDL and the browser report it.
  float leftX = 0.0f;
  float leftY = 0.0f;
  // One padBit per button that is down now or went down since the last read: a tap shorter than
  // a frame still counts, once, where the platform tells of it.
  std::uint32_t buttons = 0;
};

class GamepadSource {
 public:
  virtual ~GamepadSource() = default;
  // The state of the first connected pad, read once per keyboard read; not connected when there
  // is none. Forgets the presses it has told.
  virtual PadState readPad() = 0;
  // The keyboard has lost its input, as it does when the window loses the focus: presses kept
  // since the last read are not for the frames after it comes back.
  virtual void forgetPresses() = 0;
};

}  // namespace rollwisp
