/*
 * Checks how one pad state turns into held keys, without a device or KeyInput. The helpers merge a
 * state into a zeroed table of 256 key bytes and collect the codes with bit 7 set, so a test
 * compares the whole set and notices a surplus key as well as a missing one. The last test starts
 * from a filled table and compares bytes, because there the rest of the snapshot has to survive
 * the merge.
 */
#include "input/gamepad_keys.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>

#include "input/key_codes.hpp"

namespace rollwisp {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

// The key codes whose byte has bit 7 set.
std::set<int> keysDown(const std::uint8_t* keys) {
  std::set<int> down;
  for (int code = 0; code < 256; ++code) {
    if ((keys[code] & 0x80) != 0) {
      down.insert(code);
    }
  }
  return down;
}

std::set<int> keysHeldBy(const PadState& pad) {
  std::uint8_t keys[256] = {};
  mergePadKeys(pad, keys);
  return keysDown(keys);
}

PadState stick(float x, float y) {
  return PadState{true, x, y, 0};
}

TEST(GamepadKeysTest, TheStickPastTheDeadZoneHoldsTheDrivingKeysOfItsSector) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x;
    float y;
    std::set<int> keys;
  };
  // The dead zone goes by distance from the centre, not by axis: -0.2, 0.16 is 0.256 away and
  // counts although neither axis reaches 0.25, while -0.17, 0.17 is 0.24 away and does not. A NaN
  // on either axis holds no key.
  const Case cases[] = {
      {0.0f, 0.0f, {}},
      {0.2f, -0.1f, {}},   // resting drift
      {0.0f, -0.25f, {}},  // on the dead zone's edge
      {0.0f, -0.26f, {keyW}},
      {0.0f, -1.0f, {keyW}},
      {0.0f, 1.0f, {keyS}},
      {-1.0f, 0.0f, {keyA}},
      {1.0f, 0.0f, {keyD}},
      {0.3f, -0.9f, {keyW}},         // 18 degrees off straight ahead: no turn
      {0.45f, -0.9f, {keyW, keyD}},  // 27 degrees: ahead and right
      {0.7071f, -0.7071f, {keyW, keyD}},
      {-0.7071f, 0.7071f, {keyA, keyS}},
      {-0.17f, 0.17f, {}},  // diagonal, inside the dead zone
      {-0.2f, 0.16f, {keyA, keyS}},
      {nan, -1.0f, {}},
      {0.0f, nan, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stick at " << c.x << ", " << c.y);
    EXPECT_EQ(keysHeldBy(stick(c.x, c.y)), c.keys);
  }
}

TEST(GamepadKeysTest, EachButtonHoldsItsKeys) {
  struct Case {
    PadButton button;
    std::set<int> keys;
  };
  const Case cases[] = {
      {PadButton::dpadUp, {keyW}},
      {PadButton::dpadDown, {keyS}},
      {PadButton::dpadLeft, {keyA}},
      {PadButton::dpadRight, {keyD}},
      {PadButton::south, {keySpace}},
      {PadButton::east, {keyT}},
      {PadButton::west, {keyG}},
      {PadButton::north, {keyH}},
      {PadButton::rightShoulder, {keyEquals}},
      {PadButton::leftShoulder, {keyMinus}},
      // Full screen by the keyboard's path: Alt held while Enter goes down.
      {PadButton::start, {keyLeftAlt, keyReturn}},
      {PadButton::back, {}},
      {PadButton::guide, {}},
      {PadButton::leftTrigger, {}},
      {PadButton::rightTrigger, {}},
      {PadButton::leftStick, {}},
      {PadButton::rightStick, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    EXPECT_EQ(keysHeldBy(PadState{true, 0.0f, 0.0f, padBit(c.button)}), c.keys);
  }
  // Several at once, with the stick: all of their keys.
  const PadState several{
      true, 1.0f, 0.0f,
      padBit(PadButton::dpadUp) | padBit(PadButton::south) | padBit(PadButton::leftShoulder)};
  // The stick gives D and the D-pad W, so two controls together can make a diagonal that neither
  // makes alone.
  EXPECT_EQ(keysHeldBy(several), (std::set<int>{keyW, keyD, keySpace, keyMinus}));
}

TEST(GamepadKeysTest, APadThatIsNotConnectedHoldsNothing) {
  // A full stick and all 32 button bits are set, so only the missing connection can empty the
  // result.
  const PadState gone{false, 0.0f, -1.0f, 0xFFFFFFFFu};
  EXPECT_THAT(keysHeldBy(gone), IsEmpty());
}

TEST(GamepadKeysTest, MergingSetsOnlyBitSevenOfThePadsKeys) {
  std::uint8_t keys[256];
  for (int code = 0; code < 256; ++code) {
    // Even codes start down and odd ones up, with code / 4 in the low bits: code 10 holds 0x82 and
    // code 11 holds 0x02. The quotient is at most 63, so it never reaches bit 7, and a merge that
    // assigned 0x80 would lose it.
    keys[code] = static_cast<std::uint8_t>(code % 2 == 0 ? 0x80 | code / 4 : code / 4);
  }
  std::uint8_t expected[256];
  std::memcpy(expected, keys, sizeof(keys));
  expected[keyT] |= 0x80;
  expected[keyW] |= 0x80;

  mergePadKeys(PadState{true, 0.0f, -1.0f, padBit(PadButton::east)}, keys);
  EXPECT_THAT(keys, ElementsAreArray(expected));
}

}  // namespace
}  // namespace rollwisp
