// Alone in its executable with the allocation counter, which replaces the global allocation
// operators to count every allocation made while frames run.

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include "base/world.hpp"
#include "camera/chase_camera.hpp"
#include "fakes/fakes.hpp"
#include "input/key_input.hpp"
#include "motion/ball_driving.hpp"
#include "motion/rolling_body.hpp"
#include "scene/content.hpp"
#include "scene/lag_graph.hpp"
#include "support/allocation_counter.hpp"

namespace rollwisp {
namespace {

TEST(FrameAllocationTest, PollingDrivingTurningAndFollowingAllocateNothing) {
  FakeKeyboard keyboard;
  KeyInput::resetForTests();
  KeyInput::setSource(&keyboard);
  ballRadius = 8.0f;
  ball.turnAboutWorldUp = true;
  camera.setLens(80.0f, 4.0f / 3.0f, 1.0f);
  camera.aim({0, 24, -56}, {0, 0, 0}, {0, 1, 0});
  KeyInput& keys = KeyInput::instance();
  // Creating the device allocates, once, before frames are counted; so may the fake's call log.
  keys.poll();
  keyboard.calls.reserve(10'000);

  // Checks that the counter sees allocations at all.
  startCountingAllocations();
  // A direct call, which unlike a new-expression may not be optimised away.
  ::operator delete(::operator new(16));
  void* aligned = (::operator new)(40, std::align_val_t{64});
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
  (::operator delete)(aligned, std::align_val_t{64});
  ASSERT_EQ(stopCountingAllocations(), 2);

  const KeyCode movement[] = {keyW, keyUp, keyS, keyDown, keyA, keyLeft, keyD, keyRight};
  int pressedSeen = 0;
  startCountingAllocations();
  for (int frame = 0; frame < 5000; ++frame) {
    const KeyCode key = movement[(frame / 37) % 8];
    keyboard.press(key);
    if (frame % 11 == 0) {
      keyboard.press(movement[(frame / 13) % 8]);
    }
    if (frame % 500 == 250) {
      // A change of foreground: the next poll re-acquires.
      keyboard.loseFocus();
      keyboard.gainFocus();
    }
    if (frame % 300 == 0) {
      camera.springEnabled = !camera.springEnabled;
    }
    keys.poll();
    pressedSeen += keys.wasPressed(key) ? 1 : 0;
    pressedSeen += keys.isDown(keySpace) ? 1 : 0;
    driveBall(1.0f / 60.0f);
    lagGraph.history.add(1.0f / 60.0f, camera.lagBehindRigid());
    for (const KeyCode k : movement) {
      keyboard.release(k);
    }
  }
  EXPECT_EQ(stopCountingAllocations(), 0);
  EXPECT_GT(pressedSeen, 0);
  EXPECT_GT(keyboard.reads, 5000);
  KeyInput::resetForTests();
}

}  // namespace
}  // namespace rollwisp
