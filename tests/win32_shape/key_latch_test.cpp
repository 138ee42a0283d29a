#include "win32_shape/key_latch.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace rollwisp::win32_shape {
namespace {

std::array<std::uint8_t, KeyLatch::stateSize> read(KeyLatch& keys) {
  std::array<std::uint8_t, KeyLatch::stateSize> state{};
  state.fill(0x55);
  keys.read(state.data());
  return state;
}

TEST(KeyLatchTest, HeldKeysReadDownInEveryReadAndOthersUp) {
  KeyLatch keys;
  keys.keyDown(keyW, false);
  keys.keyDown(keyW, true);
  for (int poll = 0; poll < 3; ++poll) {
    const auto state = read(keys);
    EXPECT_EQ(state[keyW], 0x80);
    EXPECT_EQ(state[keyS], 0x00);
  }
  keys.keyUp(keyW);
  EXPECT_EQ(read(keys)[keyW], 0x00);
}

TEST(KeyLatchTest, ATapBetweenTwoReadsIsDownInTheNextReadOnce) {
  KeyLatch keys;
  keys.keyDown(keyH, false);
  keys.keyUp(keyH);
  EXPECT_EQ(read(keys)[keyH], 0x80);
  EXPECT_EQ(read(keys)[keyH], 0x00);
}

// A frame too slow for Alt+Enter: Alt is let go before the read that sees Enter.
TEST(KeyLatchTest, KeysHeldWhenAnotherWentDownReadDownWithIt) {
  KeyLatch keys;
  keys.keyDown(keyLeftAlt, false);
  EXPECT_EQ(read(keys)[keyLeftAlt], 0x80);
  keys.keyDown(keyReturn, false);
  keys.keyUp(keyReturn);
  keys.keyUp(keyLeftAlt);
  auto state = read(keys);
  EXPECT_EQ(state[keyReturn], 0x80);
  EXPECT_EQ(state[keyLeftAlt], 0x80) << "Alt was down when Enter went down";
  state = read(keys);
  EXPECT_EQ(state[keyReturn], 0x00);
  EXPECT_EQ(state[keyLeftAlt], 0x00);

  // The same for Enter pressed again after a read that saw it down.
  keys.keyDown(keyLeftAlt, false);
  keys.keyDown(keyReturn, false);
  keys.keyUp(keyReturn);
  EXPECT_EQ(read(keys)[keyReturn], 0x80);
  keys.keyDown(keyReturn, false);
  keys.keyUp(keyReturn);
  keys.keyUp(keyLeftAlt);
  EXPECT_EQ(read(keys)[keyReturn], 0x00);
  state = read(keys);
  EXPECT_EQ(state[keyReturn], 0x80);
  EXPECT_EQ(state[keyLeftAlt], 0x80) << "Alt was down when Enter went down again";
  state = read(keys);
  EXPECT_EQ(state[keyReturn], 0x00);
  EXPECT_EQ(state[keyLeftAlt], 0x00);
}

TEST(KeyLatchTest, ARepeatIsNoNewPressButTellsTheKeyIsDown) {
  KeyLatch keys;
  // The window got the focus while the key was held: it hears only repeats.
  keys.keyDown(keyD, true);
  EXPECT_EQ(read(keys)[keyD], 0x80);
  keys.keyUp(keyD);
  EXPECT_EQ(read(keys)[keyD], 0x00);
  keys.keyDown(keyD, true);
  keys.keyUp(keyD);
  EXPECT_EQ(read(keys)[keyD], 0x00) << "a repeat counted as a press";
}

// What H did between reads, and how the reads after it see H: a press is never lost to the reads
// being a frame apart.
TEST(KeyLatchTest, EveryPressShowsAsAKeyGoingDownInSomeRead) {
  enum Event { press, repeat, release, poll };
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<std::uint8_t> reads;
  };
  const Case cases[] = {
      {"held", {press, poll, repeat, poll, poll}, {0x80, 0x80, 0x80}},
      {"a tap", {press, release, poll, poll}, {0x80, 0x00}},
      {"a second press within a frame, held",
       {press, poll, release, press, poll, poll, poll},
       {0x80, 0x00, 0x80, 0x80}},
      {"a second tap within a frame",
       {press, poll, release, press, release, poll, poll, poll},
       {0x80, 0x00, 0x80, 0x00}},
      {"let go within a frame", {press, poll, release, poll}, {0x80, 0x00}},
      {"a second press after a frame saw it up",
       {press, poll, release, poll, press, poll},
       {0x80, 0x00, 0x80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyLatch keys;
    std::vector<std::uint8_t> reads;
    for (const Event event : c.events) {
      switch (event) {
        case press:
          keys.keyDown(keyH, false);
          break;
        case repeat:
          keys.keyDown(keyH, true);
          break;
        case release:
          keys.keyUp(keyH);
          break;
        case poll:
          reads.push_back(read(keys)[keyH]);
          break;
      }
    }
    EXPECT_EQ(reads, c.reads);
  }
}

TEST(KeyLatchTest, LosingTheFocusReleasesEveryKeyAndIsCounted) {
  KeyLatch keys;
  EXPECT_EQ(keys.focusLosses(), 0u);
  keys.keyDown(keyA, false);
  keys.keyDown(keyT, false);
  keys.keyUp(keyT);
  keys.focusLost();
  EXPECT_EQ(keys.focusLosses(), 1u);
  auto state = read(keys);
  // Released keys still count their press since the last read.
  EXPECT_EQ(state[keyA], 0x80);
  EXPECT_EQ(state[keyT], 0x80);
  // No key-up reaches a window without the focus: A is up from now on.
  EXPECT_EQ(read(keys)[keyA], 0x00);
  keys.focusLost();
  EXPECT_EQ(keys.focusLosses(), 2u);
}

TEST(KeyLatchTest, ForgottenPressesDoNotRead) {
  KeyLatch keys;
  keys.keyDown(keySpace, false);
  keys.keyUp(keySpace);
  keys.keyDown(keyW, false);
  keys.forgetPresses();
  const auto state = read(keys);
  EXPECT_EQ(state[keySpace], 0x00);
  // A key still held is down all the same.
  EXPECT_EQ(state[keyW], 0x80);
}

// A second press of a key that the last read showed down, before the next read.
struct PressAgainCase {
  const char* name;
  // The first press: held at the read, or a tap the read only latched.
  bool heldAtTheRead;
  // Released before the second press (a held key).
  bool releasedBetween;
  // The second press is still held at the reads after it.
  bool heldAfter;
  // The reads of Enter that follow the second press.
  std::array<std::uint8_t, 3> reads;
};

class KeyLatchPressAgainTest : public testing::TestWithParam<PressAgainCase> {};

TEST_P(KeyLatchPressAgainTest, ReadsUpOnceSoThatTheNextReadShowsThePress) {
  const PressAgainCase& c = GetParam();
  KeyLatch keys;
  keys.keyDown(keyReturn, false);
  if (!c.heldAtTheRead) {
    keys.keyUp(keyReturn);
  }
  ASSERT_EQ(read(keys)[keyReturn], 0x80);
  if (c.heldAtTheRead && c.releasedBetween) {
    keys.keyUp(keyReturn);
  }
  // No read between the release and the next press.
  keys.keyDown(keyReturn, false);
  if (!c.heldAfter) {
    keys.keyUp(keyReturn);
  }
  for (std::size_t i = 0; i < c.reads.size(); ++i) {
    EXPECT_EQ(read(keys)[keyReturn], c.reads[i]) << "read " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyLatchPressAgainTest,
    testing::Values(
        PressAgainCase{"TappedThenTappedAgain", false, false, false, {0x00, 0x80, 0x00}},
        PressAgainCase{"TappedThenPressedAndHeld", false, false, true, {0x00, 0x80, 0x80}},
        PressAgainCase{"HeldThenReleasedAndTappedAgain", true, true, false, {0x00, 0x80, 0x00}},
        // Held all the time the latch heard, the down without an up before it is no new press.
        PressAgainCase{"HeldWithoutARelease", true, false, false, {0x80, 0x00, 0x00}}),
    [](const testing::TestParamInfo<PressAgainCase>& info) { return info.param.name; });

}  // namespace
}  // namespace rollwisp::win32_shape
