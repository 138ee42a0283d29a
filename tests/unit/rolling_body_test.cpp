/*
 * Drives a RollingBody through requests and advance(), then compares its rotations, axes, position
 * and world matrix with values worked out by hand. Turn, roll and velocity requests gather on the
 * body; advance() scales them by the elapsed seconds, applies them, composes the world and clears
 * them. The axes are taken from the facing as it was before the step's own turn, so tests that
 * want the turned axes call refreshAxes() afterwards. Angles are in degrees, and the matrices keep
 * right, up, forward and translation in rows 0 to 3.
 */
#include "motion/rolling_body.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "motion_expectations.hpp"

namespace rollwisp {
namespace {

// A quaternion and its negation describe the same rotation, so the actual one is flipped when the
// four-component dot product is negative. Without that, (0, 0, 0, -1) would fail against (0, 0, 0,
// 1) although neither turns anything.
void expectSameRotation(const Quaternion& actual, const Quaternion& expected) {
  const float sign = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z +
                                 actual.w * expected.w <
                             0.0f
                         ? -1.0f
                         : 1.0f;
  EXPECT_NEAR(actual.x * sign, expected.x, tolerance);
  EXPECT_NEAR(actual.y * sign, expected.y, tolerance);
  EXPECT_NEAR(actual.z * sign, expected.z, tolerance);
  EXPECT_NEAR(actual.w * sign, expected.w, tolerance);
}

// Exact zeros are wanted here: a small remainder would be carried into the next frame's requests.
void expectRequestsCleared(const RollingBody& body) {
  for (const Vector3* v : {&body.velocity, &body.turnRate, &body.rollRate}) {
    EXPECT_EQ(v->x, 0.0f);
    EXPECT_EQ(v->y, 0.0f);
    EXPECT_EQ(v->z, 0.0f);
  }
}

// Stricter than comparing elements with ==, since memcmp also tells -0.0f from 0.0f.
bool bitwiseEqual(const Matrix4& a, const Matrix4& b) {
  return std::memcmp(&a, &b, sizeof(a)) == 0;
}

TEST(RollingBodyTest, NewBodyStartsAtRestAtTheOrigin) {
  const RollingBody body;
  // The global ball is built the same way before any test touches it.
  for (const RollingBody* b : {&body, static_cast<const RollingBody*>(&ball)}) {
    EXPECT_TRUE(bitwiseEqual(b->world, identityMatrix()));
    expectSameRotation(b->facing, Quaternion{});
    EXPECT_EQ(b->facing.w, 1.0f);
    EXPECT_EQ(b->rolling.w, 1.0f);
    expectNear(b->right, {1, 0, 0}, 0.0f);
    expectNear(b->up, {0, 1, 0}, 0.0f);
    expectNear(b->forward, {0, 0, 1}, 0.0f);
    expectNear(b->position, {0, 0, 0}, 0.0f);
    expectRequestsCleared(*b);
    EXPECT_FALSE(b->turnAboutWorldUp);
  }
}

// At most one turn of 360 is taken off per request, and only when the sum lies beyond the limit:
// 360 stays, 360.5 becomes 0.5, and 800 becomes 440 rather than 80. The arguments come as heading,
// pitch, roll and land in y, x, z, which is why the checks read the components in that order.
TEST(RollingBodyTest, RequestsWrapOnceAtPlusOrMinus360) {
  struct Case {
    float added;
    float expected;
  };
  const Case cases[] = {{370, 10},  {-370, -10},  {360, 360},     {-360, -360},
                        {800, 440}, {-800, -440}, {360.5f, 0.5f}, {45, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.added);
    RollingBody body;
    body.addTurn(c.added, 0, 0);
    EXPECT_EQ(body.turnRate.y, c.expected);
    body.addTurn(0, c.added, 0);
    EXPECT_EQ(body.turnRate.x, c.expected);
    body.addTurn(0, 0, c.added);
    EXPECT_EQ(body.turnRate.z, c.expected);
    body.addRoll(c.added, 0, 0);
    EXPECT_EQ(body.rollRate.y, c.expected);
    body.addRoll(0, c.added, 0);
    EXPECT_EQ(body.rollRate.x, c.expected);
    body.addRoll(0, 0, c.added);
    EXPECT_EQ(body.rollRate.z, c.expected);
  }
  // The rule applies to the sum, so requests accumulate until they pass 360.
  RollingBody body;
  // 200 + 200 = 400 passes the limit, which leaves 40.
  body.addTurn(200, 0, 0);
  body.addTurn(200, 0, 0);
  EXPECT_EQ(body.turnRate.y, 40.0f);
}

TEST(RollingBodyTest, AdvanceByZeroOnlyComposesWorldAndClearsRequests) {
  RollingBody body;
  body.facing = turnAbout({0, 1, 0}, 90);
  body.rolling = turnAbout({1, 0, 0}, 90);
  body.position = {5, 1, -3};
  const Quaternion facing = body.facing;
  const Quaternion rolling = body.rolling;
  // Every request is non-zero, so an unchanged pose shows that they were scaled by the zero time,
  // and the zeros afterwards show that they were cleared all the same.
  body.velocity = {1, 2, 3};
  body.addTurn(30, 40, 50);
  body.addRoll(60, 70, 80);
  body.advance(0.0f);

  // Only renormalised: the rotations stay as they were.
  expectSameRotation(body.facing, facing);
  expectSameRotation(body.rolling, rolling);
  expectNear(body.position, {5, 1, -3}, 0.0f);
  expectRequestsCleared(body);
  // Spin first, then facing, then the translation: the mesh's top is rolled onto +z, and the
  // heading turn carries +z onto +x.
  expectNear(transform({0, 1, 0}, body.world), {6, 1, -3});
  // Vectors are rows here, so the translation sits in m[3][0..2] and the last column stays 0, 0,
  // 0, 1.
  EXPECT_EQ(body.world.m[3][3], 1.0f);
  EXPECT_EQ(body.world.m[0][3], 0.0f);
  // The axes were refreshed from the facing.
  expectNear(body.forward, {1, 0, 0});
}

TEST(RollingBodyTest, HeadingTurnsRightAndReversesWhenBackingUp) {
  struct Case {
    Vector3 velocity;
    float expectedDegrees;
  };
  // The request is 90 degrees a second over half a second, hence 45. Only a negative z velocity
  // flips its sign.
  const Case cases[] = {
      {{0, 0, 0}, 45},     // standing still: no reversal
      {{0, 0, 10}, 45},    // forwards
      {{0, 0, -10}, -45},  // backwards: steering reversed
      {{10, 0, 0}, 45},    // sideways only: not backwards
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.velocity.z);
    RollingBody body;
    body.velocity = c.velocity;
    body.addTurn(90, 0, 0);
    body.advance(0.5f);
    expectSameRotation(body.facing, turnAbout({0, 1, 0}, c.expectedDegrees));
    // advance() left the axes as they were before this turn, so they have to be derived again
    // before forward is read.
    body.refreshAxes();
    const float radians = c.expectedDegrees * degreesToRadians;
    // Positive heading: forward swings from +z towards +x.
    expectNear(body.forward, {std::sin(radians), 0, std::cos(radians)});
  }
}

// Facing and spin take pitch with the same sign: a quarter turn carries +y onto +z. The facing
// shows it in the axes, while the spin shows only in the world matrix.
TEST(RollingBodyTest, PositivePitchTipsTheTopTowardsForward) {
  RollingBody body;
  body.addTurn(0, 90, 0);
  body.advance(1.0f);
  body.refreshAxes();
  expectNear(body.up, {0, 0, 1});
  expectNear(body.forward, {0, -1, 0});

  RollingBody spun;
  spun.addRoll(0, 90, 0);
  spun.advance(1.0f);
  expectNear(transform({0, 1, 0}, spun.world), {0, 0, 1});
  // The spin never touches the facing.
  expectSameRotation(spun.facing, Quaternion{});
}

// The facing is set by hand and the axes are left stale, so the right result depends on advance()
// refreshing them before it moves. Half a second of (4, 6, 10) is 2 right, 3 up and 5 forward,
// which ends at (6, 5, 1).
TEST(RollingBodyTest, MovesAlongItsOwnAxesAndPlacesWorldAtThePosition) {
  RollingBody body;
  body.facing = turnAbout({0, 1, 0}, 90);
  body.position = {1, 2, 3};
  body.velocity = {4, 6, 10};
  body.advance(0.5f);
  // right = -z, up = +y, forward = +x after a quarter turn to the right.
  expectNear(body.position, {1 + 5, 2 + 3, 3 - 2});
  EXPECT_EQ(body.world.m[3][0], body.position.x);
  EXPECT_EQ(body.world.m[3][1], body.position.y);
  EXPECT_EQ(body.world.m[3][2], body.position.z);
  expectRequestsCleared(body);
}

TEST(RollingBodyTest, AxesLagOneAdvanceBehindTheTurn) {
  RollingBody body;
  body.addTurn(90, 0, 0);
  body.advance(1.0f);
  // The tolerance is zero because the axes come from the untouched starting facing, not from a
  // turn that nearly cancels out.
  expectNear(body.forward, {0, 0, 1}, 0.0f);
  body.velocity = {0, 0, 2};
  body.advance(1.0f);
  expectNear(body.forward, {1, 0, 0});
  // This step already moved along the refreshed axis.
  expectNear(body.position, {2, 0, 0});
}

// The three axes come from the rows of one matrix and are not turned by the angles before them.
// turnAboutWorldUp replaces the heading axis alone; pitch and roll keep the tilted ones.
TEST(RollingBodyTest, AngleRotationComposesHeadingPitchRollAboutOneBasis) {
  RollingBody body;
  Matrix4 tilted;
  matrixRotationQuaternion(tilted, turnAbout({1, 0, 0}, 30));
  const Vector3 tiltedUp{tilted.m[1][0], tilted.m[1][1], tilted.m[1][2]};
  const Vector3 tiltedRight{tilted.m[0][0], tilted.m[0][1], tilted.m[0][2]};
  const Vector3 tiltedForward{tilted.m[2][0], tilted.m[2][1], tilted.m[2][2]};

  Quaternion expected;
  quaternionMultiply(expected, turnAbout(tiltedUp, 20), turnAbout(tiltedRight, 30));
  // The result is also the first operand, so quaternionMultiply must read its inputs before it
  // writes the output.
  quaternionMultiply(expected, expected, turnAbout(tiltedForward, 40));
  expectSameRotation(body.angleRotation(tilted, 20, 30, 40), expected);

  body.turnAboutWorldUp = true;
  quaternionMultiply(expected, turnAbout({0, 1, 0}, 20), turnAbout(tiltedRight, 30));
  quaternionMultiply(expected, expected, turnAbout(tiltedForward, 40));
  expectSameRotation(body.angleRotation(tilted, 20, 30, 40), expected);

  const Quaternion none = body.angleRotation(tilted, 0, 0, 0);
  EXPECT_EQ(none.x, 0.0f);
  EXPECT_EQ(none.y, 0.0f);
  EXPECT_EQ(none.z, 0.0f);
  EXPECT_EQ(none.w, 1.0f);
  // A NaN angle is not skipped as zero would be.
  EXPECT_TRUE(std::isnan(body.angleRotation(tilted, std::nanf(""), 0, 0).w));
}

// Rounding gets 500 frames to build up into a tilt or a change of height. Each frame moves 2 units
// and turns 2 degrees, with mixed signs: frame 0 asks for -2 degrees while backing up, which the
// reversal makes +2. The constant spin must not leak into the facing either.
TEST(RollingBodyTest, TurningAboutWorldUpKeepsTheBodyLevel) {
  RollingBody body;
  body.turnAboutWorldUp = true;
  body.position = {0, 2, 0};
  for (int frame = 0; frame < 500; ++frame) {
    body.velocity = {0, 0, frame % 3 == 0 ? -120.0f : 120.0f};
    body.addTurn(frame % 5 == 0 ? -120.0f : 120.0f, 0, 0);
    body.addRoll(0, 280, 0);
    body.advance(1.0f / 60.0f);
  }
  body.refreshAxes();
  EXPECT_NEAR(body.position.y, 2.0f, 1e-4f);
  expectNear(body.up, {0, 1, 0}, 1e-5f);
  EXPECT_NEAR(body.forward.y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace rollwisp
