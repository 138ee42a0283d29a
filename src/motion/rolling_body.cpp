/*
 * Moves and turns the ball by one time step and builds its world matrix. addTurn and addRoll pile
 * up angular rates, and advance scales them and the velocity by the elapsed time. It moves the
 * ball along the axes of facing, turns facing and rolling separately, and joins the two for
 * drawing. Requests are cleared at the end, so they must be made again before each step.
 */
#include "motion/rolling_body.hpp"

namespace rollwisp {

RollingBody ball;

namespace {

// One step towards the range, not a modulo: 800 becomes 440.
float wrapDegrees(float degrees) {
  if (degrees > 360.0f) {
    degrees -= 360.0f;
  }
  if (degrees < -360.0f) {
    degrees += 360.0f;
  }
  return degrees;
}

// The sum is wrapped, not each request: 300 plus 100 gives 400, which becomes 40. Exactly 360 or
// -360 stays as it is.
void addWrapped(Vector3& rate, float headingDegrees, float pitchDegrees, float rollDegrees) {
  rate.y += headingDegrees;
  rate.x += pitchDegrees;
  rate.z += rollDegrees;
  rate.x = wrapDegrees(rate.x);
  rate.y = wrapDegrees(rate.y);
  rate.z = wrapDegrees(rate.z);
}

Vector3 row(const Matrix4& m, int index) {
  return {m.m[index][0], m.m[index][1], m.m[index][2]};
}

// result followed by the turn of degrees about axis; a NaN angle is not skipped.
void appendTurn(Quaternion& result, const Vector3& axis, float degrees) {
  if (degrees != 0.0f) {
    Quaternion turn;
    quaternionRotationAxis(turn, axis, degrees * degreesToRadians);
    quaternionMultiply(result, result, turn);
  }
}

Matrix4 rotationOf(const Quaternion& q) {
  Matrix4 m;
  matrixRotationQuaternion(m, q);
  return m;
}

}  // namespace

void RollingBody::addTurn(float headingDegrees, float pitchDegrees, float rollDegrees) {
  addWrapped(turnRate, headingDegrees, pitchDegrees, rollDegrees);
}

void RollingBody::addRoll(float headingDegrees, float pitchDegrees, float rollDegrees) {
  addWrapped(rollRate, headingDegrees, pitchDegrees, rollDegrees);
}

Quaternion RollingBody::angleRotation(const Matrix4& basis, float headingDegrees,
                                      float pitchDegrees, float rollDegrees) const {
  const Vector3 worldUp{0.0f, 1.0f, 0.0f};
  Quaternion result;
  // The axes come from one basis taken before any of these turns, so the pitch axis does not
  // follow the heading just appended.
  appendTurn(result, turnAboutWorldUp ? worldUp : row(basis, 1), headingDegrees);
  appendTurn(result, row(basis, 0), pitchDegrees);
  appendTurn(result, row(basis, 2), rollDegrees);
  return result;
}

void RollingBody::refreshAxes() {
  const Matrix4 m = rotationOf(facing);
  vectorNormalize(right, row(m, 0));
  vectorNormalize(up, row(m, 1));
  vectorNormalize(forward, row(m, 2));
}

void RollingBody::advance(float elapsedSeconds) {
  const Vector3 displacement = velocity * elapsedSeconds;
  const Vector3 turnAngles = turnRate * elapsedSeconds;
  const Vector3 spinAngles = rollRate * elapsedSeconds;

  // The axes describe the facing from before this step's turn.
  refreshAxes();

  const Vector3 oldPosition = position;
  position += right * displacement.x;
  position += up * displacement.y;
  position += forward * displacement.z;
  Vector3 travel;
  vectorNormalize(travel, position - oldPosition);

  // velocity has moved the ball by now, so the turn affects the direction of the next step, not
  // this one.
  Quaternion turn = angleRotation(rotationOf(facing), turnAngles.y, turnAngles.x, turnAngles.z);
  // Backing up steers the other way, as a car does.
  if (dot(forward, travel) < 0.0f) {
    quaternionInverse(turn, turn);
  }
  quaternionMultiply(facing, facing, turn);
  quaternionNormalize(facing, facing);

  // Spin uses the axes of rolling itself, so steering does not change which way the ball rolls
  // within this quaternion.
  const Quaternion spin =
      angleRotation(rotationOf(rolling), spinAngles.y, spinAngles.x, spinAngles.z);
  quaternionMultiply(rolling, rolling, spin);
  quaternionNormalize(rolling, rolling);

  Quaternion orientation;
  // Rolling is applied first and facing second, which carries the spun ball round to its heading.
  quaternionMultiply(orientation, rolling, facing);
  quaternionNormalize(orientation, orientation);
  matrixRotationQuaternion(world, orientation);
  world.m[3][0] = position.x;
  world.m[3][1] = position.y;
  world.m[3][2] = position.z;

  // Without this the next addTurn or addRoll would add to rates that were already used.
  velocity = Vector3{};
  turnRate = Vector3{};
  rollRate = Vector3{};
}

}  // namespace rollwisp
