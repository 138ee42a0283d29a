/*
 * Checks the vector, quaternion and matrix functions against hand-worked results and against each
 * other. Rotations are mostly built from an axis and an angle, turned into matrices and applied to
 * points as row vectors, so a wrong sign or multiplication order shows up as a point in the wrong
 * place. Results are compared within a small tolerance, except where exact values or identical
 * bytes are required. The tests share only constants and small helpers, so they can run in any
 * order.
 */
#include "base/math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace rollwisp {
namespace {

// An absolute bound, suited to components of about unit size, where neighbouring floats lie
// roughly 1e-7 apart. Longer chains of conversions pass a wider bound of their own.
constexpr float tolerance = 1e-6f;
constexpr float halfPi = 1.5707964f;
constexpr float pi = 3.1415927f;

// Treats p as a row vector with w = 1, so row 3 of the matrix is the translation. The fourth
// column is ignored and nothing is divided by w, which suits rotations and translations but not
// projections.
Vector3 transform(const Vector3& p, const Matrix4& m) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// Goes through the matrix on purpose, so that every rotated point also tests the conversion from
// quaternion to matrix.
Vector3 rotate(const Vector3& p, const Quaternion& q) {
  Matrix4 m;
  return transform(p, matrixRotationQuaternion(m, q));
}

Quaternion axisAngle(const Vector3& axis, float angle) {
  Quaternion q;
  return quaternionRotationAxis(q, axis, angle);
}

void expectNear(const Vector3& actual, const Vector3& expected, float within = tolerance) {
  EXPECT_NEAR(actual.x, expected.x, within);
  EXPECT_NEAR(actual.y, expected.y, within);
  EXPECT_NEAR(actual.z, expected.z, within);
}

void expectMatrixNear(const Matrix4& actual, const Matrix4& expected, float within = tolerance) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The label counts from one, so m[0][3] is reported as _14.
      EXPECT_NEAR(actual.m[r][c], expected.m[r][c], within) << "element _" << r + 1 << c + 1;
    }
  }
}

TEST(MathTest, PositiveAnglesTurnEachAxisTheLeftHandedWay) {
  struct Case {
    Vector3 axis;
    Vector3 from;
    Vector3 to;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  // +y towards +z about +x
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  // +z towards +x about +y
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  // +x towards +y about +z
  };
  for (const Case& c : cases) {
    expectNear(rotate(c.from, axisAngle(c.axis, halfPi)), c.to);
    // The axis need not be unit length.
    expectNear(rotate(c.from, axisAngle(c.axis * 5.0f, halfPi)), c.to);
  }
}

TEST(MathTest, RotationMatrixRowsAreTheRotatedAxesWithNoTranslation) {
  Matrix4 m;
  matrixRotationQuaternion(m, axisAngle({0, 1, 0}, halfPi));
  // With row vectors, row 0 is the image of +x and row 2 the image of +z. A quarter turn about +y
  // takes +x to -z and +z to +x; a transposed matrix would swap these signs.
  expectNear(Vector3{m.m[0][0], m.m[0][1], m.m[0][2]}, {0, 0, -1});
  expectNear(Vector3{m.m[2][0], m.m[2][1], m.m[2][2]}, {1, 0, 0});
  // The translation row and the last column are compared exactly, without a tolerance.
  EXPECT_EQ(m.m[3][0], 0.0f);
  EXPECT_EQ(m.m[3][1], 0.0f);
  EXPECT_EQ(m.m[3][2], 0.0f);
  EXPECT_EQ(m.m[0][3], 0.0f);
  EXPECT_EQ(m.m[1][3], 0.0f);
  EXPECT_EQ(m.m[2][3], 0.0f);
  EXPECT_EQ(m.m[3][3], 1.0f);
}

TEST(MathTest, QuaternionMultiplyAppliesTheFirstRotationFirst) {
  const Quaternion aboutY = axisAngle({0, 1, 0}, halfPi);
  const Quaternion aboutX = axisAngle({1, 0, 0}, halfPi);
  Quaternion yThenX;
  quaternionMultiply(yThenX, aboutY, aboutX);
  // +z goes to +x about y, and +x stays under the turn about x.
  expectNear(rotate({0, 0, 1}, yThenX), {1, 0, 0});
  Quaternion xThenY;
  quaternionMultiply(xThenY, aboutX, aboutY);
  // +z goes to -y about x, and -y stays under the turn about y.
  expectNear(rotate({0, 0, 1}, xThenY), {0, -1, 0});

  // Multiplying the matrices in the same order must give the same rotation, so callers can carry
  // an order over from quaternions to matrices unchanged.
  Matrix4 a;
  Matrix4 b;
  Matrix4 product;
  matrixMultiply(product, matrixRotationQuaternion(a, aboutY), matrixRotationQuaternion(b, aboutX));
  Matrix4 combined;
  expectMatrixNear(matrixRotationQuaternion(combined, yThenX), product);
}

TEST(MathTest, MatrixMultiplyTransformsByTheFirstMatrixFirst) {
  Matrix4 turn;
  matrixRotationQuaternion(turn, axisAngle({0, 1, 0}, halfPi));
  Matrix4 shift;
  // Setting one entry is enough because a default Matrix4 is expected to be the identity;
  // otherwise the points below would not come out right.
  shift.m[3][0] = 10.0f;
  Matrix4 turnThenShift;
  matrixMultiply(turnThenShift, turn, shift);
  // Turn first: (0, 0, 1) becomes (1, 0, 0), then the shift gives (11, 0, 0). In the other order
  // the shift gives (10, 0, 1), and the turn sends its x to -z and its z to x, which gives (1, 0,
  // -10).
  expectNear(transform({0, 0, 1}, turnThenShift), {11, 0, 0});
  Matrix4 shiftThenTurn;
  matrixMultiply(shiftThenTurn, shift, turn);
  expectNear(transform({0, 0, 1}, shiftThenTurn), {1, 0, -10});
}

TEST(MathTest, OutputsMayAliasInputs) {
  const Quaternion aboutY = axisAngle({0, 1, 0}, 0.7f);
  const Quaternion aboutX = axisAngle({1, 0, 0}, -1.1f);
  Quaternion expected;
  quaternionMultiply(expected, aboutY, aboutX);
  Quaternion q = aboutY;
  quaternionMultiply(q, q, aboutX);
  // Compared byte for byte, since aliasing must not change even the rounding. A function that
  // wrote a component of its output before it had read all of its inputs would differ here.
  EXPECT_EQ(std::memcmp(&q, &expected, sizeof(q)), 0);
  q = aboutX;
  quaternionMultiply(q, aboutY, q);
  EXPECT_EQ(std::memcmp(&q, &expected, sizeof(q)), 0);

  Matrix4 a;
  matrixRotationQuaternion(a, aboutY);
  // A translation in the first factor gives the bottom row something to carry, so overwriting it
  // too early would be noticed as well.
  a.m[3][2] = 4.0f;
  Matrix4 b;
  matrixRotationQuaternion(b, aboutX);
  Matrix4 product;
  matrixMultiply(product, a, b);
  Matrix4 inPlace = a;
  matrixMultiply(inPlace, inPlace, b);
  EXPECT_EQ(std::memcmp(&inPlace, &product, sizeof(product)), 0);
  inPlace = a;
  // The hardest case: the output is both inputs at once.
  matrixMultiply(inPlace, inPlace, inPlace);
  Matrix4 squared;
  matrixMultiply(squared, a, a);
  EXPECT_EQ(std::memcmp(&inPlace, &squared, sizeof(squared)), 0);

  Vector3 v{3, 0, 4};
  vectorNormalize(v, v);
  expectNear(v, {0.6f, 0, 0.8f});
  Quaternion scaled{0, 0, 3, 4};
  quaternionNormalize(scaled, scaled);
  EXPECT_NEAR(scaled.z, 0.6f, tolerance);
  EXPECT_NEAR(scaled.w, 0.8f, tolerance);
}

TEST(MathTest, MatrixAndQuaternionConvertBothWaysIncludingHalfTurns) {
  struct Case {
    Vector3 axis;
    float angle;
  };
  // The half turns matter most. There w = cos(pi / 2) is almost zero, so a conversion that always
  // divides by w would lose the axis. Turns about single, paired and equal axes make different
  // components the largest, and the last rows come close to a half turn with mixed signs.
  const Case cases[] = {
      {{0, 1, 0}, 0.0f},   {{1, 0, 0}, 0.5f}, {{0, 1, 0}, -2.0f}, {{0, 0, 1}, 2.5f},
      {{1, 2, 3}, 1.0f},   {{1, 0, 0}, pi},   {{0, 1, 0}, pi},    {{0, 0, 1}, pi},
      {{1, 1, 0}, pi},     {{0, 1, 1}, pi},   {{1, 1, 1}, pi},    {{-1, 2, -3}, 3.0f},
      {{3, -1, 2}, -2.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << " about (" << c.axis.x << ", "
                                    << c.axis.y << ", " << c.axis.z << ")");
    const Quaternion q = axisAngle(c.axis, c.angle);
    Matrix4 m;
    matrixRotationQuaternion(m, q);
    Quaternion back;
    quaternionRotationMatrix(back, m);
    // q and -q are the same rotation.
    const float sign = (back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w) < 0 ? -1 : 1;
    EXPECT_NEAR(back.x * sign, q.x, 1e-5f);
    EXPECT_NEAR(back.y * sign, q.y, 1e-5f);
    EXPECT_NEAR(back.z * sign, q.z, 1e-5f);
    EXPECT_NEAR(back.w * sign, q.w, 1e-5f);
    EXPECT_NEAR(std::sqrt(back.x * back.x + back.y * back.y + back.z * back.z + back.w * back.w),
                1.0f, 1e-5f);
    Matrix4 again;
    // The matrix needs no sign correction, because q and -q produce the same one.
    expectMatrixNear(matrixRotationQuaternion(again, back), m, 1e-5f);
  }
}

TEST(MathTest, QuaternionFromMatrixIgnoresTheTranslationRow) {
  Matrix4 m;
  matrixRotationQuaternion(m, axisAngle({0, 0, 1}, 1.2f));
  // A translation must not leak into the result, so the expected quaternion is that of the
  // rotation alone.
  m.m[3][0] = 5.0f;
  m.m[3][1] = -7.0f;
  Quaternion q;
  quaternionRotationMatrix(q, m);
  const Quaternion expected = axisAngle({0, 0, 1}, 1.2f);
  EXPECT_NEAR(q.z, expected.z, 1e-6f);
  EXPECT_NEAR(q.w, expected.w, 1e-6f);
}

TEST(MathTest, InverseUndoesTheRotationForUnitAndScaledQuaternions) {
  const Quaternion q = axisAngle({1, -2, 0.5f}, 0.9f);
  Quaternion inverse;
  quaternionInverse(inverse, q);
  Quaternion roundTrip;
  quaternionMultiply(roundTrip, q, inverse);
  EXPECT_NEAR(roundTrip.x, 0.0f, tolerance);
  EXPECT_NEAR(roundTrip.y, 0.0f, tolerance);
  EXPECT_NEAR(roundTrip.z, 0.0f, tolerance);
  EXPECT_NEAR(roundTrip.w, 1.0f, tolerance);
  expectNear(rotate(rotate({0.3f, 0.4f, -1}, q), inverse), {0.3f, 0.4f, -1});

  // At twice unit length the squared length is 4, so the inverse has to be the conjugate divided
  // by 4. Using the conjugate alone would make the product's w equal to 4 instead of 1.
  const Quaternion doubled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
  quaternionInverse(inverse, doubled);
  quaternionMultiply(roundTrip, doubled, inverse);
  EXPECT_NEAR(roundTrip.w, 1.0f, tolerance);
  EXPECT_NEAR(roundTrip.x, 0.0f, tolerance);
}

TEST(MathTest, NormalizeGivesUnitLengthAndZeroForZero) {
  Vector3 v;
  expectNear(vectorNormalize(v, {0, -2, 0}), {0, -1, 0});
  // Dividing by the zero length would give NaN; the result must be exactly zero.
  vectorNormalize(v, {0, 0, 0});
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.y, 0.0f);
  EXPECT_EQ(v.z, 0.0f);
  Quaternion q;
  quaternionNormalize(q, {1, 1, 1, 1});
  EXPECT_NEAR(q.x, 0.5f, tolerance);
  EXPECT_NEAR(q.w, 0.5f, tolerance);
}

TEST(MathTest, VectorOperatorsUseTheComponentFormulas) {
  const Vector3 a{1, 2, 3};
  const Vector3 b{-4, 5, 0.5f};
  expectNear(a + b, {-3, 7, 3.5f});
  expectNear(a - b, {5, -3, 2.5f});
  expectNear(a * -2.0f, {-2, -4, -6});
  EXPECT_FLOAT_EQ(dot(a, b), 7.5f);
  // The sums are left unevaluated to show which components pair up; they come to (-14, -12.5, 13).
  expectNear(cross(a, b), {2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4});
  // Left-handed basis: x cross y is z.
  expectNear(cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  EXPECT_FLOAT_EQ(length({2, 3, 6}), 7.0f);
  Vector3 sum = a;
  sum += b;
  expectNear(sum, a + b);
}

TEST(MathTest, BoundingSphereIsTheMeanAndTheLargestDistanceAtAnyStride) {
  // The extra floats hold 99, so code that ignored the stride and read them as positions would
  // move the centre far away.
  struct PaddedVertex {
    float position[3];
    float extra[5];
  };
  const float points[][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 3, 0}, {0, 1, 0.5f}};
  std::vector<PaddedVertex> vertices;
  for (const auto& p : points) {
    vertices.push_back({{p[0], p[1], p[2]}, {99, 99, 99, 99, 99}});
  }
  // Values that are neither the expected centre nor a possible radius, so both outputs have to be
  // written.
  Vector3 center{7, 7, 7};
  float radius = -1.0f;
  computeBoundingSphere(vertices.data(), 4, sizeof(PaddedVertex), center, radius);
  // The y values add up to 4 and the z values to 0.5, which over four points gives (0, 1, 0.125).
  // The farthest point is (0, 3, 0), at 2 along y and 0.125 along z.
  expectNear(center, {0, 1, 0.125f});
  EXPECT_NEAR(radius, std::sqrt(4.0f + 0.125f * 0.125f), tolerance);

  // Only count positions are read: the last vertex is left out.
  computeBoundingSphere(vertices.data(), 3, sizeof(PaddedVertex), center, radius);
  expectNear(center, {0, 1, 0});
  EXPECT_NEAR(radius, 2.0f, tolerance);

  // Packed positions at an odd byte offset.
  std::vector<unsigned char> packed(1 + sizeof(points));
  std::memcpy(packed.data() + 1, points, sizeof(points));
  // The odd address is not aligned for a float, so the positions have to be read without assuming
  // alignment.
  computeBoundingSphere(packed.data() + 1, 4, 12, center, radius);
  expectNear(center, {0, 1, 0.125f});
}

TEST(MathTest, BoundingSphereOfNoPointsIsEmpty) {
  Vector3 center{7, 7, 7};
  float radius = -1.0f;
  // With a count of zero the null pointer must not be read and the mean must not divide by the
  // count.
  computeBoundingSphere(nullptr, 0, 12, center, radius);
  expectNear(center, {0, 0, 0}, 0.0f);
  EXPECT_EQ(radius, 0.0f);
}

}  // namespace
}  // namespace rollwisp
