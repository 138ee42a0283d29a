/*
 * Checks the chase camera's aim, lens, turning and two ways of following against worked figures
 * and against steps recomputed in the tests. Most cases aim a camera first, which fixes its eye,
 * axes, orientation and follow distance, and then run frames of applyTurn followed by followRigid
 * or followWithSpring. Turning changes only what the next follow call reads, so a frame has to
 * turn before it follows. Some comparisons are bit for bit, because there even a rounding
 * difference would mean that a value was recomputed or computed in another order; others allow a
 * tolerance.
 */
#include "camera/chase_camera.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "motion_expectations.hpp"

namespace rollwisp {
namespace {

// A failure is labelled with one-based indices, so m[3][2] is reported as _43.
void expectMatrixNear(const Matrix4& actual, const Matrix4& expected, float within = tolerance) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(actual.m[r][c], expected.m[r][c], within) << "_" << r + 1 << c + 1;
    }
  }
}

// Compares component by component, so q and -q count as different although they describe the same
// rotation. Expected values must therefore be built with the same sign as the camera's.
void expectNear(const Quaternion& actual, const Quaternion& expected) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// Stricter than ==: 0.0 and -0.0 differ, while a NaN equals a NaN of the same bits. Padding bytes
// would be compared too, so T should be a plain struct without any.
template <typename T>
bool bitwiseEqual(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The camera as content loading leaves it for a ball of radius 1.
ChaseCamera aimedCamera() {
  ChaseCamera c;
  c.setLens(80.0f, 4.0f / 3.0f, 1.0f);
  // With a radius of 1 the eye is 3 up and 7 back, so the follow distance is sqrt(9 + 49) =
  // 7.6157731.
  c.aim({0, 3, -7}, {0, 0, 0}, {0, 1, 0});
  return c;
}

TEST(ChaseCameraTest, NewCameraHasIdentityMatricesAndRigidlySitsOnTheTarget) {
  ChaseCamera c;
  EXPECT_TRUE(bitwiseEqual(c.view, identityMatrix()));
  EXPECT_TRUE(bitwiseEqual(c.projection, identityMatrix()));
  EXPECT_TRUE(c.springEnabled);
  EXPECT_EQ(c.springConstant, 16.0f);
  EXPECT_EQ(c.dampingConstant, 8.0f);
  EXPECT_EQ(c.zfar, 1000.0f);
  expectNear(c.targetUp, {0, 0, 0}, 0.0f);
  // The eye landing exactly on the target shows that a camera which was never aimed follows at no
  // distance at all.
  c.target = {3, 4, 5};
  c.followRigid();
  expectNear(c.eye, {3, 4, 5}, 0.0f);
}

TEST(ChaseCameraTest, AimLooksFromTheEyeAtTheTarget) {
  const ChaseCamera c = aimedCamera();
  EXPECT_NEAR(c.followDistance, 7.6157731f, tolerance);
  // The direction is (0, -3, 7) / 7.6157731. The up axis is the same pair of numbers swapped,
  // which keeps it at right angles to the view.
  expectNear(c.viewDir, {0, -0.3939193f, 0.9191450f});
  expectNear(c.xAxis, {1, 0, 0});
  expectNear(c.yAxis, {0, 0.9191450f, 0.3939193f});
  // The translation row holds the eye's negated projections on the axes. For y the parts cancel, 3
  // * 0.9191450 - 7 * 0.3939193 = 0, and for z they add up to the follow distance.
  EXPECT_NEAR(c.view.m[3][0], 0.0f, tolerance);
  EXPECT_NEAR(c.view.m[3][1], 0.0f, tolerance);
  EXPECT_NEAR(c.view.m[3][2], 7.6157731f, tolerance);
  expectNear(transform(c.target, c.view), {0, 0, c.followDistance});
  expectNear(transform(c.eye, c.view), {0, 0, 0});
  // The orientation is the rotation in the view.
  Matrix4 rotation;
  matrixRotationQuaternion(rotation, c.orientation);
  Matrix4 viewRotation = c.view;
  // A matrix made from a quaternion has no translation, so the view's is cleared before the two
  // are compared.
  viewRotation.m[3][0] = viewRotation.m[3][1] = viewRotation.m[3][2] = 0.0f;
  expectMatrixNear(rotation, viewRotation);
}

TEST(ChaseCameraTest, AimAcceptsItsOwnFieldsAsArguments) {
  ChaseCamera c = aimedCamera();
  const ChaseCamera expected = [] {
    ChaseCamera e = aimedCamera();
    e.aim({0, 0, 0}, {0, 3, -7}, {0, 1, 0});
    return e;
  }();
  // Eye and target trade places through the camera's own fields. An aim that wrote the eye before
  // it had read the target would end with both at the same point; the expected camera gets the
  // same values as literals.
  c.aim(c.target, c.eye, c.targetUp);
  expectNear(c.eye, expected.eye, 0.0f);
  expectNear(c.target, expected.target, 0.0f);
  expectNear(c.viewDir, expected.viewDir, 0.0f);
}

// The follow call builds the axes and the view from the orientation, so this fails if aim stores
// an orientation that disagrees with the axes it set.
TEST(ChaseCameraTest, RigidFollowRightAfterAimReproducesTheAim) {
  const ChaseCamera aimed = aimedCamera();
  ChaseCamera c = aimed;
  c.applyTurn(0.016f);
  c.followRigid();
  expectNear(c.eye, aimed.eye);
  expectNear(c.xAxis, aimed.xAxis);
  expectNear(c.yAxis, aimed.yAxis);
  expectNear(c.viewDir, aimed.viewDir);
  expectMatrixNear(c.view, aimed.view);
}

TEST(ChaseCameraTest, SetLensMatchesTheFiguresForSquareAndWideViews) {
  struct Case {
    float aspect;
    float m11;
    float m22;
  };
  // For the square view both scales are 1 / tan(40 degrees) = 1.1917536. In the wide view m22 is
  // 4/3 of m11, the aspect ratio.
  const Case cases[] = {{1.0f, 1.1917536f, 1.1917536f}, {4.0f / 3.0f, 1.5890048f, 2.1186731f}};
  for (const Case& lens : cases) {
    SCOPED_TRACE(lens.aspect);
    ChaseCamera c;
    // A value that setLens has to replace: the far plane is 2048 afterwards, and the depth scale
    // is 2048 / (2048 - 1) = 1.0004885.
    c.zfar = 5.0f;
    c.setLens(80.0f, lens.aspect, 1.0f);
    EXPECT_NEAR(c.projection.m[0][0], lens.m11, tolerance);
    EXPECT_NEAR(c.projection.m[1][1], lens.m22, tolerance);
    EXPECT_NEAR(c.projection.m[2][2], 1.0004885f, tolerance);
    EXPECT_NEAR(c.projection.m[3][2], -1.0004885f, tolerance);
    EXPECT_EQ(c.projection.m[2][3], 1.0f);
    EXPECT_EQ(c.projection.m[3][3], 0.0f);
    // The ten elements not checked above. The first entry spells out std::pair so that the list's
    // type can be deduced for the bare braces after it.
    for (const auto& [r, col] : {std::pair{0, 1},
                                 {0, 2},
                                 {0, 3},
                                 {1, 0},
                                 {1, 2},
                                 {1, 3},
                                 {2, 0},
                                 {2, 1},
                                 {3, 0},
                                 {3, 1}}) {
      EXPECT_EQ(c.projection.m[r][col], 0.0f) << r << col;
    }
    EXPECT_EQ(c.fovx, 80.0f);
    EXPECT_EQ(c.znear, 1.0f);
    EXPECT_EQ(c.zfar, 2048.0f);
  }
}

TEST(ChaseCameraTest, ZeroRatesLeaveTheOrientationUntouched) {
  ChaseCamera c = aimedCamera();
  const Quaternion before = c.orientation;
  c.applyTurn(0.02f);
  // Bit for bit, so even the rounding of a multiplication by an identity turn would show.
  EXPECT_TRUE(bitwiseEqual(c.orientation, before));
}

TEST(ChaseCameraTest, HeadingTurnsComeFirstAndPitchTurnsLastAboutWorldX) {
  // A camera that looks along +x, so its own right axis is not the world x axis.
  ChaseCamera c;
  c.aim({-5, 2, 0}, {0, 0, 0}, {0, 1, 0});
  const Quaternion start = c.orientation;
  c.headingRate = 30.0f;
  c.pitchRate = 20.0f;
  c.applyTurn(1.0f);
  Quaternion expected;
  // The heading turn is the left factor and the pitch turn the right one. With one second elapsed
  // the rates equal the angles, 30 and 20 degrees. The two turns do not commute, so swapping the
  // factors gives another orientation.
  quaternionMultiply(expected, turnAbout({0, 1, 0}, 30), start);
  quaternionMultiply(expected, expected, turnAbout({1, 0, 0}, 20));
  expectNear(c.orientation, expected);
}

TEST(ChaseCameraTest, TurnRatesAreConsumedAsAnglesInPlace) {
  ChaseCamera c = aimedCamera();
  const Quaternion start = c.orientation;
  c.headingRate = 90.0f;
  c.applyTurn(0.5f);
  // applyTurn overwrites the rate with the angle it turned, 90 * 0.5 = 45. A caller has to set the
  // rate anew before each call; otherwise the next turn is 45 * 0.5 = 22.5 degrees.
  EXPECT_EQ(c.headingRate, 45.0f);
  Quaternion expected;
  quaternionMultiply(expected, turnAbout({0, 1, 0}, 45), start);
  expectNear(c.orientation, expected);
  // Without a fresh rate the second call turns by rate * dt * dt.
  c.applyTurn(0.5f);
  EXPECT_EQ(c.headingRate, 22.5f);
  quaternionMultiply(expected, turnAbout({0, 1, 0}, 22.5f), expected);
  expectNear(c.orientation, expected);
}

TEST(ChaseCameraTest, NegativeHeadingRateSwingsTheRigidCameraToTheRight) {
  ChaseCamera c;
  c.aim({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
  c.headingRate = -90.0f;
  c.applyTurn(1.0f);
  c.followRigid();
  // The view turns from +z to +x. The eye stays 10 units behind the target along the new
  // direction, which moves it from z = -10 to x = -10.
  expectNear(c.viewDir, {1, 0, 0});
  expectNear(c.eye, {-10, 0, 0}, 1e-4f);
}

TEST(ChaseCameraTest, SpringAtRestOnTheIdealStaysButRebuildsTheView) {
  ChaseCamera c = aimedCamera();
  const Vector3 eye = c.eye;
  c.velocity = {};
  c.followWithSpring(0.02f);
  expectNear(c.eye, eye, 1e-6f);
  expectNear(c.velocity, {0, 0, 0}, 1e-5f);

  // With no time passing, nothing moves, but the camera looks at the moved target.
  c.velocity = {1, 2, 3};
  c.target = {0, 0, 5};
  const Vector3 before = c.eye;
  c.followWithSpring(0.0f);
  // The eye must not change by a single bit, yet the view is rebuilt: the target is now (0, -3,
  // 12) from the eye, so it appears straight ahead at sqrt(153), about 12.37.
  EXPECT_TRUE(bitwiseEqual(c.eye, before));
  expectNear(c.velocity, {1, 2, 3}, 0.0f);
  Vector3 toTarget;
  vectorNormalize(toTarget, c.target - c.eye);
  expectNear(c.viewDir, toTarget);
  expectNear(transform(c.target, c.view), {0, 0, length(c.target - c.eye)}, 1e-4f);
}

TEST(ChaseCameraTest, ShortFramesTakeExactlyOneSemiImplicitStep) {
  // Frames of up to 1/30 second must not be split into smaller steps, since several steps would
  // give other bits than the single one worked out below.
  for (const float dt : {1.0f / 240.0f, 1.0f / 60.0f, 1.0f / 30.0f}) {
    SCOPED_TRACE(dt);
    ChaseCamera c = aimedCamera();
    c.springConstant = 100.0f;
    c.dampingConstant = 20.0f;
    c.eye = {2, 5, -9};
    c.velocity = {-1, 0.5f, 3};
    c.target = {0.5f, 0, 1};

    // One step by hand: velocity first, then the eye with the new velocity.
    Quaternion q;
    quaternionNormalize(q, c.orientation);
    Matrix4 m;
    matrixRotationQuaternion(m, q);
    // The third column of the rotation is the viewing direction, so the ideal eye lies
    // followDistance behind the target along it.
    const Vector3 ideal = c.target + Vector3{m.m[0][2], m.m[1][2], m.m[2][2]} * -c.followDistance;
    // Damping uses the velocity from before the step. The order of operations matters here too,
    // because the results are compared bit for bit.
    const Vector3 acceleration = (c.eye - ideal) * -c.springConstant - c.velocity * 20.0f;
    const Vector3 velocity = c.velocity + acceleration * dt;
    const Vector3 eye = c.eye + velocity * dt;

    c.followWithSpring(dt);
    EXPECT_TRUE(bitwiseEqual(c.velocity, velocity));
    EXPECT_TRUE(bitwiseEqual(c.eye, eye));
    // The normalized orientation is stored back, not just used for the step.
    EXPECT_TRUE(bitwiseEqual(c.orientation, q));
  }
}

TEST(ChaseCameraTest, DisplacedEyeSettlesWithoutOvershootAtAnyFrameTime) {
  for (const float k : {1.0f, 16.0f, 100.0f}) {
    // 1/12 s at k = 100 is where a single step per frame would fly off.
    for (const float dt : {1.0f / 60.0f, 1.0f / 12.0f, 0.1f, 0.25f, 0.5f, 1.0f}) {
      SCOPED_TRACE(testing::Message() << "k " << k << " dt " << dt);
      ChaseCamera c = aimedCamera();
      c.springConstant = k;
      // Critical damping, 2 * sqrt(k): the least damping with which the spring returns without
      // swinging past. For k = 16 it is 8.
      c.dampingConstant = 2.0f * std::sqrt(k);
      c.target = {0, 0, 0};
      c.followRigid();
      const Vector3 ideal = c.eye;
      const Vector3 offset{4, -2, 6};
      c.eye = ideal + offset;
      c.velocity = {};
      // Forty seconds are ample for the softest spring: at k = 1 the offset shrinks roughly as (1
      // + t) * exp(-t).
      for (float time = 0.0f; time < 40.0f; time += dt) {
        c.followWithSpring(dt);
        ASSERT_TRUE(finite(c.eye));
        // Still on the starting side of the ideal position.
        ASSERT_GE(dot(c.eye - ideal, offset), -1e-4f) << "overshot at " << time << " s";
      }
      EXPECT_LT(length(c.eye - ideal), 1e-3f);
    }
  }
}

TEST(ChaseCameraTest, AbsurdFrameTimesNeitherHangNorBreakTheSpring) {
  const float absurd[] = {std::numeric_limits<float>::infinity(), 1e30f,
                          std::numeric_limits<float>::quiet_NaN(), -0.5f,
                          -std::numeric_limits<float>::infinity()};
  for (const float dt : absurd) {
    SCOPED_TRACE(dt);
    ChaseCamera c = aimedCamera();
    c.springConstant = 100.0f;
    c.dampingConstant = 20.0f;
    c.followRigid();
    const Vector3 ideal = c.eye;
    c.eye = ideal + Vector3{3, 0, 0};
    const Vector3 displaced = c.eye;
    c.followWithSpring(dt);
    ASSERT_TRUE(finite(c.eye));
    ASSERT_TRUE(finite(c.velocity));
    // NaN compares false here, so it is expected to behave like the negative times and leave the
    // eye where it was.
    if (dt > 0.0f) {
      // Ten seconds of spring leave the eye on the ideal position.
      EXPECT_LT(length(c.eye - ideal), 1e-3f);
    } else {
      expectNear(c.eye, displaced, 0.0f);
    }
  }
}

TEST(ChaseCameraTest, SwitchingModesKeepsTheSpringVelocity) {
  ChaseCamera c = aimedCamera();
  c.velocity = {1, -2, 3};
  c.target = {4, 0, 4};
  c.followRigid();
  expectNear(c.velocity, {1, -2, 3}, 0.0f);
  // The spring starts from the eye the rigid mode left.
  const Vector3 rigidEye = c.eye;
  const float dt = 1.0f / 60.0f;
  c.followWithSpring(dt);
  const Vector3 damped = c.velocity;
  // The eye is already on the ideal position, so the spring does not pull and only damping acts.
  // The factor is 1 - 8 / 60 = 0.8667, which makes the velocity (0.867, -1.733, 2.6).
  expectNear(damped, Vector3{1, -2, 3} * (1.0f - c.dampingConstant * dt), 1e-5f);
  expectNear(c.eye, rigidEye + damped * dt, 1e-5f);
}

TEST(ChaseCameraTest, LagIsZeroRigidlyAndDecaysWithoutOvershootUnderTheSpring) {
  struct Case {
    const char* name;
    bool spring;
    float stiffness;
    Vector3 jump;
    float turnSeconds;  // heading turned at 120 degrees per second for this long
  };
  const Case cases[] = {
      {"rigid, target jumps", false, 16.0f, {0, 0, 100}, 0.0f},
      {"rigid, turning", false, 16.0f, {}, 1.0f},
      {"spring at rest", true, 16.0f, {}, 0.0f},
      {"spring, jump forwards", true, 16.0f, {0, 0, 100}, 0.0f},
      {"soft spring, jump sideways", true, 1.0f, {100, 0, 0}, 0.0f},
      {"stiff spring, jump forwards", true, 100.0f, {0, 0, 100}, 0.0f},
      {"spring, turning", true, 16.0f, {}, 1.0f},
  };
  for (const Case& c : cases) {
    for (const float dt : {1.0f / 60.0f, 0.1f}) {
      SCOPED_TRACE(testing::Message() << c.name << ", dt " << dt);
      ChaseCamera camera = aimedCamera();
      camera.springEnabled = c.spring;
      camera.springConstant = c.stiffness;
      camera.dampingConstant = 2.0f * std::sqrt(c.stiffness);
      EXPECT_EQ(camera.lagBehindRigid(), 0.0f) << "aim puts the eye on the rigid position";

      camera.target = camera.target + c.jump;
      // The rigid position moves with the target while the eye has not followed yet, so the lag is
      // the length of the jump.
      EXPECT_NEAR(camera.lagBehindRigid(), length(c.jump), 1e-4f);
      // Zero for the cases without a jump, where the overshoot check below then holds trivially
      // and only the shrinking lag is tested.
      const Vector3 firstOffset = camera.eye - camera.rigidEye();
      float previous = camera.lagBehindRigid();
      float peak = 0.0f;
      for (float time = 0.0f; time < 20.0f; time += dt) {
        // Set in every frame, because applyTurn leaves the angle of the last turn in the rate.
        camera.headingRate = time < c.turnSeconds ? 120.0f : 0.0f;
        camera.applyTurn(dt);
        if (c.spring) {
          camera.followWithSpring(dt);
        } else {
          camera.followRigid();
        }
        const float lag = camera.lagBehindRigid();
        peak = std::max(peak, lag);
        // The spring is judged only after the turn has ended; until then the rigid position itself
        // moves and the lag may grow.
        if (!c.spring) {
          ASSERT_EQ(lag, 0.0f) << time;
        } else if (time >= c.turnSeconds) {
          // Once the target holds still, the eye only closes in and never passes the position.
          ASSERT_LE(lag, previous + 1e-5f) << time;
          ASSERT_GE(dot(camera.eye - camera.rigidEye(), firstOffset), -1e-4f) << time;
        }
        previous = lag;
      }
      EXPECT_LT(previous, 1e-3f);
      if (c.spring && c.turnSeconds > 0.0f) {
        // At 120 degrees per second the rigid position sweeps about 16 units a second.
        EXPECT_GT(peak, 0.5f);
      }
    }
  }
}

}  // namespace
}  // namespace rollwisp
