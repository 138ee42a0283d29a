#pragma once
// Helpers that the rolling body and camera tests share: points through matrices, turns in
// degrees, and vector comparisons within single-precision rounding.

#include <gtest/gtest.h>

#include "base/math.hpp"

namespace rollwisp {

inline constexpr float tolerance = 1e-5f;

// p * m for a point (w = 1).
inline Vector3 transform(const Vector3& p, const Matrix4& m) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

inline Quaternion turnAbout(const Vector3& axis, float degrees) {
  Quaternion q;
  return quaternionRotationAxis(q, axis, degrees * degreesToRadians);
}

inline void expectNear(const Vector3& actual, const Vector3& expected, float within = tolerance) {
  EXPECT_NEAR(actual.x, expected.x, within);
  EXPECT_NEAR(actual.y, expected.y, within);
  EXPECT_NEAR(actual.z, expected.z, within);
}

}  // namespace rollwisp
