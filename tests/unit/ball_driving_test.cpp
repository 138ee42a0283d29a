#include "motion/ball_driving.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "app/module_state.hpp"
#include "base/world.hpp"
#include "camera/chase_camera.hpp"
#include "fakes/fakes.hpp"
#include "input/key_input.hpp"
#include "motion/rolling_body.hpp"

namespace rollwisp {
namespace {

constexpr float dt = 1.0f / 30.0f;
constexpr float radius = 8.0f;
constexpr float bound = 512.0f - radius;

// The ball and camera as content loading leaves them, driven by a fake keyboard.
class BallDrivingTest : public testing::Test {
 protected:
  void SetUp() override {
    resetModuleState();
    KeyInput::instance().setSource(&keyboard);
    ballRadius = radius;
    ball.turnAboutWorldUp = true;
    camera.setLens(80.0f, 4.0f / 3.0f, 1.0f);
    camera.aim({0, 3 * radius, -7 * radius}, {0, 0, 0}, {0, 1, 0});
  }
  void TearDown() override { resetModuleState(); }

  void hold(std::initializer_list<KeyCode> held) {
    for (int code = 0; code < 256; ++code) {
      keyboard.release(static_cast<KeyCode>(code));
    }
    for (const KeyCode key : held) {
      keyboard.press(key);
    }
  }

  void frame() {
    KeyInput::instance().poll();
    driveBall(dt);
  }

  // The ball's heading in degrees, positive to the right of +z.
  static float headingDegrees() {
    RollingBody copy = ball;
    copy.refreshAxes();
    return std::atan2(copy.forward.x, copy.forward.z) / degreesToRadians;
  }

  // The ball's spin about its own x axis in degrees.
  static float spinDegrees() {
    return 2.0f * std::atan2(ball.rolling.x, ball.rolling.w) / degreesToRadians;
  }

  FakeKeyboard keyboard;
};

TEST_F(BallDrivingTest, NoKeyLeavesTheBallWhereItIs) {
  ball.position = {10, radius, -20};
  frame();
  EXPECT_EQ(ball.position.x, 10.0f);
  EXPECT_EQ(ball.position.z, -20.0f);
  EXPECT_NEAR(headingDegrees(), 0.0f, 1e-6f);
  EXPECT_NEAR(spinDegrees(), 0.0f, 1e-6f);
  EXPECT_EQ(camera.headingRate, 0.0f);
  EXPECT_EQ(camera.pitchRate, 0.0f);
}

TEST_F(BallDrivingTest, KeyPairsDriveAndTurnWithBackwardsAndLeftWinning) {
  struct Case {
    std::initializer_list<KeyCode> keys;
    float travel;   // along +z, world units per second
    float heading;  // degrees per second, to the right
    float cameraHeading;
  };
  const Case cases[] = {
      {{keyW}, 120, 0, 0},
      {{keyUp}, 120, 0, 0},
      {{keyS}, -120, 0, 0},
      {{keyDown}, -120, 0, 0},
      {{keyW, keyS}, -120, 0, 0},
      {{keyUp, keyS}, -120, 0, 0},
      {{keyW, keyDown}, -120, 0, 0},
      {{keyD}, 0, 120, -120},
      {{keyRight}, 0, 120, -120},
      {{keyA}, 0, -120, 120},
      {{keyLeft}, 0, -120, 120},
      {{keyA, keyD}, 0, -120, 120},
      {{keyLeft, keyRight}, 0, -120, 120},
      {{keyD, keyLeft}, 0, -120, 120},
      // Backing up reverses the ball's steering; the camera swings the same way as the ball.
      {{keyS, keyD}, -120, -120, 120},
      {{keyDown, keyA}, -120, 120, -120},
      {{keyW, keyD}, 120, 120, -120},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(testing::Message() << "travel " << c.travel << " heading " << c.heading);
    hold(c.keys);
    frame();
    // This frame moves along the axis from before its own turn.
    EXPECT_NEAR(ball.position.z, c.travel * dt, 1e-5f);
    EXPECT_NEAR(ball.position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(headingDegrees(), c.heading * dt, 1e-3f);
    EXPECT_NEAR(spinDegrees(), c.travel == 0 ? 0.0f : (c.travel > 0 ? 280 : -280) * dt, 1e-3f);
    // applyTurn leaves this frame's angle in the rate.
    EXPECT_FLOAT_EQ(camera.headingRate, c.cameraHeading * dt);
    EXPECT_EQ(camera.pitchRate, 0.0f);
    // The camera looks at where the ball is now.
    EXPECT_EQ(camera.target.x, ball.position.x);
    EXPECT_EQ(camera.target.y, ball.position.y);
    EXPECT_EQ(camera.target.z, ball.position.z);
  }
}

TEST_F(BallDrivingTest, FloorLimitRefusesStepsEndingOnOrBeyondTheBound) {
  struct Case {
    Vector3 position;
    Vector3 forward;
    float speed;
    float elapsed;
    float expected;
  };
  const Case cases[] = {
      {{0, 0, bound - 4}, {0, 0, 1}, 120, 1.0f / 32.0f, 120},   // ends at bound - 0.25
      {{0, 0, bound - 4}, {0, 0, 1}, 120, 1.0f / 30.0f, 0},     // ends exactly on it
      {{0, 0, bound - 4}, {0, 0, 1}, 120, 0.05f, 0},            // beyond
      {{0, 0, bound - 4}, {0, 0, 1}, -120, 0.05f, -120},        // backing away
      {{-bound + 4, 0, 0}, {1, 0, 0}, -120, 1.0f / 30.0f, 0},   // far side in x
      {{-bound + 4, 0, 0}, {1, 0, 0}, 120, 1.0f / 30.0f, 120},  // away from it
      {{bound - 4, 0, 0}, {0, 0, 1}, 120, 1.0f, 120},           // x unchanged by the step
      {{bound, 0, 0}, {0, 0, 1}, 0, 1.0f, 0},                   // already on the bound
      {{0, 1e6f, 0}, {0, 0, 1}, 120, 1.0f, 120},                // height is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.z << " speed " << c.speed
                                    << " dt " << c.elapsed);
    ball.position = c.position;
    ball.forward = c.forward;
    EXPECT_EQ(limitToFloor(c.speed, c.elapsed), c.expected);
  }
}

TEST_F(BallDrivingTest, BallAtTheEdgeSpinsInPlaceTurnsAndBacksAway) {
  ball.position = {0, radius, bound - 2};
  hold({keyW});
  frame();
  EXPECT_EQ(ball.position.z, bound - 2);
  // The spin is not held back by the floor.
  EXPECT_NEAR(spinDegrees(), 280 * dt, 1e-3f);

  hold({keyW, keyD});
  frame();
  EXPECT_EQ(ball.position.z, bound - 2);
  EXPECT_NEAR(headingDegrees(), 120 * dt, 1e-3f);
  // Standing still counts as not reversing.
  EXPECT_FLOAT_EQ(camera.headingRate, -120 * dt);

  hold({keyS});
  frame();
  EXPECT_LT(ball.position.z, bound - 2);
}

TEST_F(BallDrivingTest, CameraFollowsInTheModeItIsSwitchedTo) {
  camera.springEnabled = false;
  hold({keyW, keyD});
  for (int i = 0; i < 20; ++i) {
    frame();
  }
  // Rigidly: exactly followDistance behind along the viewing axis.
  const Vector3 rigid = camera.target + camera.viewDir * -camera.followDistance;
  EXPECT_NEAR(camera.eye.x, rigid.x, 1e-4f);
  EXPECT_NEAR(camera.eye.z, rigid.z, 1e-4f);
  EXPECT_NEAR(length(camera.target - camera.eye), camera.followDistance, 1e-3f);

  // Through the spring the eye lags behind the moving target.
  camera.springEnabled = true;
  hold({keyW});
  for (int i = 0; i < 20; ++i) {
    frame();
  }
  EXPECT_GT(length(camera.target - camera.eye), camera.followDistance + 0.1f);
}

}  // namespace
}  // namespace rollwisp
