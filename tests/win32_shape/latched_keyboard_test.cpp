/*
 * Drives a DirectInput-shaped keyboard device that takes its state from a KeyLatch, first through
 * the device's own calls and then through the KeyInput that polls it. Each test feeds key events
 * to the latch, says which window has the focus, and checks result codes and key bytes. A focus
 * loss has two halves here: the source's focused window, which acquire checks in foreground mode,
 * and the latch's focusLost, which the next read reports. A device has to be acquired before a
 * read succeeds, and again after a loss.
 */
#include "win32_shape/latched_keyboard.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "input/key_input.hpp"
#include "win32_shape/key_latch.hpp"
#include "win32_shape/win32_values.hpp"

namespace rollwisp::win32_shape {
namespace {

// Made-up values that differ from each other and from null; no window stands behind them, so they
// are good for comparing only.
const WindowHandle ourWindow = reinterpret_cast<WindowHandle>(std::uintptr_t{0x10});
const WindowHandle otherWindow = reinterpret_cast<WindowHandle>(std::uintptr_t{0x20});

// A backend's source: the window with the keyboard focus is whatever the test says.
class FocusedSource final : public LatchedKeyboardSource {
 public:
  using LatchedKeyboardSource::LatchedKeyboardSource;

  // Answers afresh at each call, so a test can move the focus after a device has been given its
  // window.
  WindowHandle foregroundWindow() override { return focused; }
  std::uint8_t keyCodeTyping(char) override { return noKeyCode; }

  WindowHandle focused = ourWindow;
};

class LatchedKeyboardTest : public testing::Test {
 protected:
  // The device as KeyInput makes it: for the window in the foreground, acquired.
  std::unique_ptr<KeyboardDevice> acquiredDevice() {
    // The input system is destroyed when this method returns, while the device lives on in the
    // caller.
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<KeyboardDevice> device;
    // EXPECT and not ASSERT: a fatal check can only leave a function that returns void.
    EXPECT_EQ(source.createInput(source.moduleHandle(), directInputVersion, input), okResult);
    EXPECT_EQ(input->createKeyboard(device), okResult);
    EXPECT_EQ(device->setDataFormat(), okResult);
    EXPECT_EQ(device->setCooperativeLevel(source.foregroundWindow(),
                                          cooperativeNonExclusive | cooperativeForeground),
              okResult);
    EXPECT_EQ(device->acquire(), okResult);
    return device;
  }

  HResult read(KeyboardDevice& device) {
    // 0x55 is neither up (0x00) nor down (0x80), so a byte the device left unwritten fails either
    // expectation.
    state.fill(0x55);
    return device.getDeviceState(KeyLatch::stateSize, state.data());
  }

  // Declared before source, which is built on it; members are destroyed in reverse order, so the
  // latch outlives the source.
  KeyLatch keys;
  FocusedSource source{reinterpret_cast<InstanceHandle>(std::uintptr_t{0x1}), keys};
  std::array<std::uint8_t, KeyLatch::stateSize> state{};
};

TEST_F(LatchedKeyboardTest, AnAcquiredDeviceReadsTheLatchedKeys) {
  const auto device = acquiredDevice();
  keys.keyDown(keyW, false);
  keys.keyDown(keyH, false);
  keys.keyUp(keyH);
  ASSERT_EQ(read(*device), okResult);
  EXPECT_EQ(state[keyW], 0x80);
  EXPECT_EQ(state[keyH], 0x80) << "the tap was lost";
  EXPECT_EQ(state[keyS], 0x00);
  ASSERT_EQ(read(*device), okResult);
  EXPECT_EQ(state[keyW], 0x80);
  EXPECT_EQ(state[keyH], 0x00) << "the tap counted twice";
}

TEST_F(LatchedKeyboardTest, APressBeforeTheAcquisitionDoesNotCount) {
  keys.keyDown(keyEscape, false);
  keys.keyUp(keyEscape);
  keys.keyDown(keyD, false);
  // Acquiring drops the presses latched so far but not the keys still held: Escape's tap is gone,
  // D stays down.
  const auto device = acquiredDevice();
  ASSERT_EQ(read(*device), okResult);
  EXPECT_EQ(state[keyEscape], 0x00);
  EXPECT_EQ(state[keyD], 0x80) << "a key held since before is down";
}

TEST_F(LatchedKeyboardTest, LosingTheFocusLosesTheDeviceUntilTheFocusIsBack) {
  const auto device = acquiredDevice();
  keys.keyDown(keyW, false);
  source.focused = otherWindow;
  keys.focusLost();
  // The first read after the loss reports it and leaves the device unacquired, so the second read
  // gets a different code.
  EXPECT_EQ(read(*device), inputLost);
  EXPECT_EQ(read(*device), notAcquired);
  EXPECT_EQ(device->acquire(), notAcquired);

  source.focused = ourWindow;
  keys.keyDown(keySpace, false);
  keys.keyUp(keySpace);
  ASSERT_EQ(device->acquire(), okResult);
  ASSERT_EQ(read(*device), okResult);
  EXPECT_EQ(state[keyW], 0x00) << "a key held before the loss never told it went up";
  EXPECT_EQ(state[keySpace], 0x00) << "a press from before the acquisition counted";
}

TEST_F(LatchedKeyboardTest, AFocusLostAndBackBetweenTwoReadsStillLosesTheDeviceOnce) {
  const auto device = acquiredDevice();
  ASSERT_EQ(read(*device), okResult);
  // The focused window stays ourWindow throughout, so only the latch can tell the device that the
  // focus was gone.
  keys.focusLost();
  EXPECT_EQ(read(*device), inputLost);
  ASSERT_EQ(device->acquire(), okResult);
  EXPECT_EQ(read(*device), okResult);
}

TEST_F(LatchedKeyboardTest, ForegroundNeedsAWindowAndFollowsItsFocusOnly) {
  std::unique_ptr<InputSystem> input;
  ASSERT_EQ(source.createInput(nullptr, directInputVersion, input), okResult);
  std::unique_ptr<KeyboardDevice> device;
  ASSERT_EQ(input->createKeyboard(device), okResult);
  EXPECT_EQ(device->setCooperativeLevel(nullptr, cooperativeNonExclusive | cooperativeForeground),
            invalidHandle);
  // Not acquired yet.
  EXPECT_EQ(read(*device), notAcquired);

  ASSERT_EQ(device->setCooperativeLevel(ourWindow, cooperativeForeground), okResult);
  source.focused = otherWindow;
  EXPECT_EQ(device->acquire(), notAcquired);
  // No window in the foreground counts like another window: neither is the one the device was
  // given.
  source.focused = nullptr;
  EXPECT_EQ(device->acquire(), notAcquired);

  // In the background a device reads whoever has the focus.
  ASSERT_EQ(device->setCooperativeLevel(nullptr, cooperativeNonExclusive), okResult);
  // The focus is still null here, which stopped the foreground device just above.
  ASSERT_EQ(device->acquire(), okResult);
  keys.keyDown(keyA, false);
  ASSERT_EQ(read(*device), okResult);
  EXPECT_EQ(state[keyA], 0x80);
}

TEST_F(LatchedKeyboardTest, AReadOfAnotherSizeOrIntoNothingIsRefused) {
  const auto device = acquiredDevice();
  std::uint8_t small[16] = {};
  EXPECT_EQ(device->getDeviceState(sizeof small, small), invalidParameter);
  EXPECT_EQ(device->getDeviceState(KeyLatch::stateSize, nullptr), invalidParameter);
  // The two refusals leave the device acquired: a proper read succeeds without another acquire.
  EXPECT_EQ(read(*device), okResult);
}

// The keyboard as the program polls it, once a frame.
class LatchedKeyInputTest : public LatchedKeyboardTest {
 protected:
  // KeyInput is one instance shared by all tests, so it is reset before each of them, and again
  // afterwards, before the source it points to goes away with the fixture.
  void SetUp() override {
    KeyInput::resetForTests();
    KeyInput::setSource(&source);
  }
  void TearDown() override { KeyInput::resetForTests(); }
};

TEST_F(LatchedKeyInputTest, ATapBetweenTwoPollsIsPressedOnceAndAFocusLossIsRecovered) {
  KeyInput& keyboard = KeyInput::instance();
  // Polled before the tap, because acquiring the device drops any press made earlier.
  keyboard.poll();
  keys.keyDown(keyReturn, false);
  keys.keyUp(keyReturn);
  keyboard.poll();
  EXPECT_TRUE(keyboard.wasPressed(keyReturn));
  keyboard.poll();
  EXPECT_FALSE(keyboard.isDown(keyReturn));

  // Away and back between two frames: the poll acquires the device again and reads on, from
  // the keys down now.
  keys.keyDown(keyH, false);
  keys.keyUp(keyH);
  keys.focusLost();
  keys.keyDown(keyW, false);
  keyboard.poll();
  EXPECT_FALSE(keyboard.wasPressed(keyH)) << "a tap from before the focus loss counted";
  EXPECT_TRUE(keyboard.isDown(keyW));
  // W was down in the poll before too, so it is held but no longer a new press.
  keyboard.poll();
  EXPECT_TRUE(keyboard.isDown(keyW));
  EXPECT_FALSE(keyboard.wasPressed(keyW));
}

}  // namespace
}  // namespace rollwisp::win32_shape
