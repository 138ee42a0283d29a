#include "win32_shape/key_latch.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace rollwisp::win32_shape {
namespace {

std::array<std::uint8_t, KeyLatch::stateSize> readKeys(KeyLatch& keys) {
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
    const auto state = readKeys(keys);
    EXPECT_EQ(state[keyW], 0x80);
    EXPECT_EQ(state[keyS], 0x00);
  }
  keys.keyUp(keyW);
  EXPECT_EQ(readKeys(keys)[keyW], 0x00);
}

TEST(KeyLatchTest, ATapBetweenTwoReadsIsDownInTheNextReadOnce) {
  KeyLatch keys;
  keys.keyDown(keyH, false);
  keys.keyUp(keyH);
  EXPECT_EQ(readKeys(keys)[keyH], 0x80);
  EXPECT_EQ(readKeys(keys)[keyH], 0x00);
}

TEST(KeyLatchTest, ARepeatIsNoNewPressButTellsTheKeyIsDown) {
  KeyLatch keys;
  // The window got the focus while the key was held: it hears only repeats.
  keys.keyDown(keyD, true);
  EXPECT_EQ(readKeys(keys)[keyD], 0x80);
  keys.keyUp(keyD);
  EXPECT_EQ(readKeys(keys)[keyD], 0x00);
  keys.keyDown(keyD, true);
  keys.keyUp(keyD);
  EXPECT_EQ(readKeys(keys)[keyD], 0x00) << "a repeat counted as a press";
}

// What H did between reads, and how the reads after it see H: a press is never lost to the reads
// being a frame apart.
TEST(KeyLatchTest, EveryPressShowsAsAKeyGoingDownInSomeRead) {
  enum Event { down, repeat, up, read };
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<std::uint8_t> reads;
  };
  const Case cases[] = {
      {"held", {down, read, repeat, read, read}, {0x80, 0x80, 0x80}},
      {"a tap", {down, up, read, read}, {0x80, 0x00}},
      {"a second press within a frame, held",
       {down, read, up, down, read, read, read},
       {0x80, 0x00, 0x80, 0x80}},
      {"a second tap within a frame",
       {down, read, up, down, up, read, read, read},
       {0x80, 0x00, 0x80, 0x00}},
      {"let go within a frame", {down, read, up, read}, {0x80, 0x00}},
      {"a second press after a frame saw it up",
       {down, read, up, read, down, read},
       {0x80, 0x00, 0x80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyLatch keys;
    std::vector<std::uint8_t> reads;
    for (const Event event : c.events) {
      switch (event) {
        case down:
          keys.keyDown(keyH, false);
          break;
        case repeat:
          keys.keyDown(keyH, true);
          break;
        case up:
          keys.keyUp(keyH);
          break;
        case read:
          reads.push_back(readKeys(keys)[keyH]);
          break;
      }
    }
    EXPECT_EQ(reads, c.reads);
  }
}

TEST(KeyLatchTest, LosingTheFocusReleasesEveryKeyForgetsThePressesAndIsCounted) {
  KeyLatch keys;
  EXPECT_EQ(keys.focusLosses(), 0u);
  keys.keyDown(keyA, false);
  keys.keyDown(keyT, false);
  keys.keyUp(keyT);
  keys.focusLost();
  EXPECT_EQ(keys.focusLosses(), 1u);
  // No key-up reaches a window without the focus: A is up from now on, and T's press belonged to
  // the time before.
  auto state = readKeys(keys);
  EXPECT_EQ(state[keyA], 0x00);
  EXPECT_EQ(state[keyT], 0x00);
  // What the window hears once it has the focus again counts.
  keys.keyDown(keyH, false);
  keys.keyUp(keyH);
  EXPECT_EQ(readKeys(keys)[keyH], 0x80);
  keys.focusLost();
  EXPECT_EQ(keys.focusLosses(), 2u);

  // A key held while the focus went away and came back, which the backend reports down again,
  // reads down throughout: no new press.
  keys.keyDown(keyW, false);
  EXPECT_EQ(readKeys(keys)[keyW], 0x80);
  keys.focusLost();
  keys.keyDown(keyW, false);
  EXPECT_EQ(readKeys(keys)[keyW], 0x80);
  EXPECT_EQ(readKeys(keys)[keyW], 0x80);
}

}  // namespace
}  // namespace rollwisp::win32_shape
