#include "win32_shape/key_latch.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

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

}  // namespace
}  // namespace rollwisp::win32_shape
