#include "input/gamepad_keys.hpp"

#include <cmath>
#include <utility>

#include "input/key_codes.hpp"

namespace rollwisp {

namespace {

constexpr std::uint8_t downBit = 0x80;

// Start stands for Alt+Enter, so full screen takes the keyboard's path.
constexpr std::pair<PadButton, KeyCode> buttonKeys[] = {
    {PadButton::dpadUp, keyW},
    {PadButton::dpadDown, keyS},
    {PadButton::dpadLeft, keyA},
    {PadButton::dpadRight, keyD},
    {PadButton::south, keySpace},
    {PadButton::east, keyT},
    {PadButton::west, keyG},
    {PadButton::north, keyH},
    {PadButton::rightShoulder, keyEquals},
    {PadButton::leftShoulder, keyMinus},
    {PadButton::start, keyLeftAlt},
    {PadButton::start, keyReturn},
};

// A stick past the dead zone points into one of eight sectors of 45 degrees: an axis holds its
// key when the stick is within 67.5 degrees of it, so a push straight ahead that wobbles a
// little does not turn, and a push between two axes holds both keys.
constexpr float sectorShare = 0.38268343f;  // sin(22.5 degrees)

void holdKey(std::uint8_t* keys, KeyCode key) {
  keys[key] |= downBit;
}

}  // namespace

void mergePadKeys(const PadState& pad, std::uint8_t* keys) {
  if (!pad.connected) {
    return;
  }
  const float travel = std::hypot(pad.leftX, pad.leftY);
  if (travel > padDeadZone) {
    const float share = travel * sectorShare;
    if (pad.leftY < -share) {
      holdKey(keys, keyW);
    }
    if (pad.leftY > share) {
      holdKey(keys, keyS);
    }
    if (pad.leftX < -share) {
      holdKey(keys, keyA);
    }
    if (pad.leftX > share) {
      holdKey(keys, keyD);
    }
  }
  for (const auto& [button, key] : buttonKeys) {
    if ((pad.buttons & padBit(button)) != 0) {
      holdKey(keys, key);
    }
  }
}

}  // namespace rollwisp
