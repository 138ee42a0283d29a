/*
 * Drives the one KeyInput object against a fake keyboard whose results can be scripted step by
 * step. A poll creates the device if there is none, exchanges the two snapshot buffers and reads
 * the key bytes into the current one; isDown looks at that buffer, and wasPressed also needs the
 * key up in the previous one. The object outlives each test, so the fixture resets it before and
 * after. What KeyInput did is read back from the fake's call list and its counters of reads and
 * live objects.
 */
#include "input/key_input.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fakes/fakes.hpp"

namespace rollwisp {
namespace {

using testing::ElementsAre;

class KeyInputTest : public testing::Test {
 protected:
  void SetUp() override {
    KeyInput::resetForTests();
    KeyInput::setSource(&keyboard);
  }
  void TearDown() override { KeyInput::resetForTests(); }

  static KeyInput& keys() { return KeyInput::instance(); }

  // Every key code, up and not pressed.
  static void expectAllUp() {
    for (int code = 0; code < 256; ++code) {
      const auto key = static_cast<KeyCode>(code);
      ASSERT_FALSE(keys().isDown(key)) << code;
      ASSERT_FALSE(keys().wasPressed(key)) << code;
    }
  }

  FakeKeyboard keyboard;
};

TEST_F(KeyInputTest, InstanceIsOneObjectThatStartsEmpty) {
  EXPECT_EQ(&KeyInput::instance(), &KeyInput::instance());
  EXPECT_EQ(keys().directInput, nullptr);
  EXPECT_EQ(keys().keyboardDevice, nullptr);
  EXPECT_EQ(keys().current, keys().buffers[0]);
  EXPECT_EQ(keys().previous, keys().buffers[1]);
  expectAllUp();
}

TEST_F(KeyInputTest, CreateTakesTheSevenPlatformStepsInOrder) {
  ASSERT_TRUE(keys().create());
  EXPECT_THAT(keyboard.calls,
              ElementsAre(KeyboardCall::moduleHandle, KeyboardCall::foregroundWindow,
                          KeyboardCall::createInput, KeyboardCall::createKeyboard,
                          KeyboardCall::setDataFormat, KeyboardCall::setCooperativeLevel,
                          KeyboardCall::acquire));
  EXPECT_EQ(keyboard.createdForInstance, keyboard.instance);
  EXPECT_EQ(keyboard.createdForVersion, 0x0800u);
  EXPECT_EQ(keyboard.cooperativeWindow, keyboard.window);
  EXPECT_EQ(keyboard.cooperativeFlags, 6u);
  EXPECT_TRUE(keyboard.acquired);
}

TEST_F(KeyInputTest, CreateStopsAtTheFirstFailureAndKeepsWhatItMade) {
  struct Case {
    decltype(&FakeKeyboard::createInputResult) step;
    KeyboardCall lastCall;
    bool inputMade;
    bool deviceMade;
  };
  const Case cases[] = {
      {&FakeKeyboard::createInputResult, KeyboardCall::createInput, false, false},
      {&FakeKeyboard::createKeyboardResult, KeyboardCall::createKeyboard, true, false},
      {&FakeKeyboard::setDataFormatResult, KeyboardCall::setDataFormat, true, true},
      {&FakeKeyboard::setCooperativeLevelResult, KeyboardCall::setCooperativeLevel, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.lastCall));
    KeyInput::resetForTests();
    FakeKeyboard failing;
    failing.*c.step = failResult;
    KeyInput::setSource(&failing);
    EXPECT_FALSE(keys().create());
    ASSERT_FALSE(failing.calls.empty());
    // The failing step has to be the last call made, which shows that creation went no further.
    EXPECT_EQ(failing.calls.back(), c.lastCall);
    // create does not clean up after itself: what was made before the failure stays in the two
    // pointers until a reset releases it. A failed creation inside poll is different and leaves
    // both null.
    EXPECT_EQ(keys().directInput != nullptr, c.inputMade);
    EXPECT_EQ(keys().keyboardDevice != nullptr, c.deviceMade);
    KeyInput::resetForTests();
    EXPECT_EQ(failing.liveInputs + failing.liveDevices, 0);
  }
  // The last step fails while another window has the foreground.
  KeyInput::setSource(&keyboard);
  // No scripted result here: the fake refuses to acquire without the foreground, and the device
  // already made is kept.
  keyboard.foreground = false;
  EXPECT_FALSE(keys().create());
  ASSERT_FALSE(keyboard.calls.empty());
  EXPECT_EQ(keyboard.calls.back(), KeyboardCall::acquire);
  EXPECT_NE(keys().keyboardDevice, nullptr);
}

TEST_F(KeyInputTest, NoSourceMeansNoKeyboard) {
  KeyInput::setSource(nullptr);
  EXPECT_FALSE(keys().create());
  keys().poll();
  expectAllUp();
}

TEST_F(KeyInputTest, FailedCreationIsReleasedAndRetriedOnEveryPoll) {
  keyboard.press(keyW);
  keyboard.setDataFormatResult = failResult;
  for (int frame = 1; frame <= 3; ++frame) {
    keys().poll();
    expectAllUp();
    EXPECT_EQ(keys().directInput, nullptr);
    EXPECT_EQ(keys().keyboardDevice, nullptr);
    EXPECT_EQ(keyboard.liveInputs + keyboard.liveDevices, 0);
    EXPECT_EQ(std::count(keyboard.calls.begin(), keyboard.calls.end(), KeyboardCall::createInput),
              frame);
  }
  EXPECT_EQ(keyboard.reads, 0);
  // Once creation succeeds, a key already held reads as pressed.
  keyboard.setDataFormatResult = okResult;
  keys().poll();
  EXPECT_TRUE(keys().isDown(keyW));
  EXPECT_TRUE(keys().wasPressed(keyW));
  // A created device is not made again.
  keys().poll();
  // Three failed attempts and the one that worked.
  EXPECT_EQ(std::count(keyboard.calls.begin(), keyboard.calls.end(), KeyboardCall::createInput), 4);
}

TEST_F(KeyInputTest, CreationZeroesBothSnapshots) {
  // Both buffers are marked by hand before a device exists, so the check on previous holds
  // whichever buffer that is after the exchange.
  keys().buffers[0][keyA] = 0x80;
  keys().buffers[1][keyA] = 0x80;
  keys().poll();
  EXPECT_FALSE(keys().isDown(keyA));
  EXPECT_EQ(keys().previous[keyA], 0);
}

TEST_F(KeyInputTest, PressEdgesAreSeenOnceAndShortTapsNotAtAll) {
  keys().poll();
  keyboard.press(keyS);
  for (int poll = 0; poll < 4; ++poll) {
    keys().poll();
    EXPECT_TRUE(keys().isDown(keyS)) << poll;
    EXPECT_EQ(keys().wasPressed(keyS), poll == 0) << poll;
  }
  keyboard.release(keyS);
  keys().poll();
  EXPECT_FALSE(keys().isDown(keyS));
  EXPECT_FALSE(keys().wasPressed(keyS));
  // Pressed and released between two polls.
  keyboard.press(keyH);
  keyboard.release(keyH);
  keys().poll();
  EXPECT_FALSE(keys().isDown(keyH));
  EXPECT_FALSE(keys().wasPressed(keyH));
  // The snapshots trade places instead of being copied.
  const std::uint8_t* before = keys().current;
  keys().poll();
  EXPECT_EQ(keys().previous, before);
}

TEST_F(KeyInputTest, OnlyBitSevenMeansDown) {
  keys().poll();
  keyboard.keys[keyLeft] = 0x7F;
  keyboard.keys[keyRight] = 0x80;
  keyboard.keys[keyUp] = 0xFF;
  keys().poll();
  EXPECT_FALSE(keys().isDown(keyLeft));
  EXPECT_FALSE(keys().wasPressed(keyLeft));
  EXPECT_TRUE(keys().isDown(keyRight));
  EXPECT_TRUE(keys().wasPressed(keyRight));
  EXPECT_TRUE(keys().isDown(keyUp));
  // Going from 0x80 to 0xFF changes only the low bits, so it is no new press.
  keyboard.keys[keyRight] = 0xFF;
  keys().poll();
  EXPECT_FALSE(keys().wasPressed(keyRight));
}

TEST_F(KeyInputTest, LostKeyboardIsAcquiredAgainAndReadInTheSamePoll) {
  keys().poll();
  // Losing and regaining the focus leaves the fake in the foreground but not acquired, so the next
  // read fails once and acquiring then succeeds.
  keyboard.loseFocus();
  keyboard.gainFocus();
  keyboard.press(keyD);
  keyboard.calls.clear();
  keys().poll();
  EXPECT_THAT(keyboard.calls, ElementsAre(KeyboardCall::acquire));
  EXPECT_EQ(keyboard.reads, 3);
  EXPECT_TRUE(keys().isDown(keyD));
  EXPECT_TRUE(keys().wasPressed(keyD));

  // Not acquired rather than lost works the same way.
  keyboard.readFailures = {notAcquired};
  keyboard.nextReadFailure = 0;
  keys().poll();
  EXPECT_TRUE(keys().isDown(keyD));
  EXPECT_FALSE(keys().wasPressed(keyD));
}

TEST_F(KeyInputTest, WithoutTheForegroundPollGivesUpWithTheSnapshotsExchanged) {
  keyboard.press(keyW);
  keys().poll();  // older snapshot: W down
  keyboard.release(keyW);
  keyboard.press(keyS);
  keys().poll();  // newer snapshot: S down
  keyboard.loseFocus();
  for (int frame = 0; frame < 2; ++frame) {
    keys().poll();
  }
  // After an even number of failed polls the roles are back; one more leaves them exchanged.
  keys().poll();
  // Each failed poll exchanges the buffers and reads nothing into them. Before the loss current is
  // S and previous is W; three exchanges make W current, so it reads as down and, with W up in the
  // S snapshot, even as pressed.
  EXPECT_TRUE(keys().isDown(keyW));
  EXPECT_FALSE(keys().isDown(keyS));
  EXPECT_TRUE(keys().wasPressed(keyW));
  // The device is kept, and comes back with the focus.
  EXPECT_EQ(keyboard.liveDevices, 1);
  keyboard.gainFocus();
  // This poll exchanges once more and overwrites the buffer that becomes current, so the stale W
  // is left only in the previous snapshot.
  keys().poll();
  EXPECT_TRUE(keys().isDown(keyS));
  EXPECT_FALSE(keys().isDown(keyW));
}

TEST_F(KeyInputTest, OtherReadFailuresAreTriedThreeTimesInAll) {
  keys().poll();
  keyboard.press(keyT);
  struct Case {
    std::vector<HResult> failures;
    int reads;
    bool snapshotTaken;
  };
  // One more read than there are failures, up to a limit of three: one failure takes 2 reads, two
  // take 3, and a third uses up the last try. The fourth scripted failure is never reached.
  const Case cases[] = {
      {{failResult}, 2, true},
      {{failResult, failResult}, 3, true},
      {{failResult, failResult, failResult}, 3, false},
      {{failResult, failResult, failResult, failResult}, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failures.size());
    keyboard.readFailures = c.failures;
    keyboard.nextReadFailure = 0;
    keyboard.reads = 0;
    // Both buffers are cleared so that T can read as down only if this poll stored a new snapshot.
    keys().buffers[0][keyT] = 0;
    keys().buffers[1][keyT] = 0;
    keys().poll();
    EXPECT_EQ(keyboard.reads, c.reads);
    EXPECT_EQ(keys().isDown(keyT), c.snapshotTaken);
  }
  // A device that never reads again does not hang the poll or get released.
  keyboard.persistentReadFailure = failResult;
  keyboard.reads = 0;
  keys().poll();
  EXPECT_EQ(keyboard.reads, 3);
  EXPECT_EQ(keyboard.liveDevices, 1);
}

TEST_F(KeyInputTest, InputLostAgainRightAfterEachAcquisitionIsReadThreeTimesInAll) {
  keyboard.press(keyW);
  keys().poll();
  keyboard.release(keyW);
  keyboard.press(keyS);
  keys().poll();
  // Acquisition succeeds, yet every read reports the input lost or not acquired.
  for (const HResult failure : {inputLost, notAcquired}) {
    SCOPED_TRACE(failure == inputLost ? "lost" : "not acquired");
    keyboard.persistentReadFailure = failure;
    keyboard.reads = 0;
    keyboard.calls.clear();
    keys().poll();
    EXPECT_EQ(keyboard.reads, 3);
    // The first and the second failed read are each followed by an acquisition; the third ends the
    // poll, so there is none after it.
    EXPECT_THAT(keyboard.calls, ElementsAre(KeyboardCall::acquire, KeyboardCall::acquire));
    EXPECT_EQ(keyboard.liveDevices, 1);
  }
  // As after a failed re-acquisition, the frame goes on without a new snapshot.
  EXPECT_FALSE(keys().isDown(keyW));
  // The loop ran two failing polls, and two exchanges put S back as current. A third failure code
  // in the list would leave W there instead.
  EXPECT_TRUE(keys().isDown(keyS));
  keyboard.persistentReadFailure = okResult;
  keys().poll();
  EXPECT_TRUE(keys().isDown(keyS));
  // The last good snapshot already had S down and is now the previous one, so holding S through
  // the failures gives no new press.
  EXPECT_FALSE(keys().wasPressed(keyS));
}

TEST_F(KeyInputTest, DestroyReleasesWhateverExists) {
  keys().poll();
  keyboard.calls.clear();
  keys().destroy();
  // The reverse of creation: the device goes before the input object it was made from.
  EXPECT_THAT(keyboard.calls, ElementsAre(KeyboardCall::unacquire, KeyboardCall::releaseDevice,
                                          KeyboardCall::releaseInput));
  EXPECT_EQ(keys().directInput, nullptr);
  EXPECT_EQ(keys().keyboardDevice, nullptr);
  // A second call finds both pointers null and makes no platform call; the list still holds the
  // three from before.
  keys().destroy();
  EXPECT_EQ(keyboard.calls.size(), 3u);
}

}  // namespace
}  // namespace rollwisp
