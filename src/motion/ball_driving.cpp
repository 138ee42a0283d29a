#include "motion/ball_driving.hpp"

#include "base/world.hpp"
#include "camera/chase_camera.hpp"
#include "input/key_input.hpp"
#include "motion/rolling_body.hpp"

namespace rollwisp {

namespace {

constexpr float forwardSpeed = 120.0f;
constexpr float rollSpeed = 280.0f;
constexpr float turnSpeed = 120.0f;

}  // namespace

float limitToFloor(float speed, float elapsedSeconds) {
  const float bound = floorSize * 0.5f - ballRadius;
  const float step = speed * elapsedSeconds;
  // forward still holds the axis the previous advance refreshed.
  const float x = ball.position.x + ball.forward.x * step;
  const float z = ball.position.z + ball.forward.z * step;
  if (-bound < z && z < bound && -bound < x && x < bound) {
    return speed;
  }
  return 0.0f;
}

void driveBall(float elapsedSeconds) {
  const KeyInput& keys = KeyInput::instance();
  float forward = 0.0f;
  float roll = 0.0f;
  float turn = 0.0f;
  // Backwards wins over forwards, left over right.
  if (keys.isDown(keyW) || keys.isDown(keyUp)) {
    forward = forwardSpeed;
    roll = rollSpeed;
  }
  if (keys.isDown(keyS) || keys.isDown(keyDown)) {
    forward = -forwardSpeed;
    roll = -rollSpeed;
  }
  if (keys.isDown(keyD) || keys.isDown(keyRight)) {
    turn = turnSpeed;
  }
  if (keys.isDown(keyA) || keys.isDown(keyLeft)) {
    turn = -turnSpeed;
  }

  const float speed = limitToFloor(forward, elapsedSeconds);
  ball.velocity = {0.0f, 0.0f, speed};
  ball.addTurn(turn, 0.0f, 0.0f);
  // A ball held at the edge keeps spinning in place.
  ball.addRoll(0.0f, roll, 0.0f);
  ball.advance(elapsedSeconds);

  camera.target = ball.position;
  // The ball's steering reverses when it backs up; the camera swings with it either way.
  camera.headingRate = speed >= 0.0f ? -turn : turn;
  camera.pitchRate = 0.0f;
  camera.applyTurn(elapsedSeconds);
  if (camera.springEnabled) {
    camera.followWithSpring(elapsedSeconds);
  } else {
    camera.followRigid();
  }
}

}  // namespace rollwisp
