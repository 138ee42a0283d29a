/*
 * Vector, matrix and quaternion arithmetic for row vectors, and a bounding sphere over raw vertex
 * data. Rotations pass from axis and angle to quaternion to matrix and back, with one sign
 * convention throughout, so a sign changed in one conversion must change in the others. Functions
 * with an out parameter finish reading their inputs before they write it and return it, so out may
 * also be an input.
 */
#include "base/math.hpp"

#include <cmath>
#include <cstring>

namespace rollwisp {

Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector3 operator*(const Vector3& v, float s) {
  return {v.x * s, v.y * s, v.z * s};
}

Vector3& operator+=(Vector3& a, const Vector3& b) {
  a.x += b.x;
  a.y += b.y;
  a.z += b.z;
  return a;
}

float dot(const Vector3& a, const Vector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The order sets the sign: (1,0,0) with (0,1,0) gives (0,0,1), and swapping them gives (0,0,-1).
Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float length(const Vector3& v) {
  return std::sqrt(dot(v, v));
}

Matrix4 identityMatrix() {
  return Matrix4{};
}

// A zero vector stays zero instead of being divided by its length; (3,0,4) has length 5 and
// becomes (0.6,0,0.8).
Vector3& vectorNormalize(Vector3& out, const Vector3& v) {
  const float norm = length(v);
  if (norm == 0.0f) {
    out = Vector3{};
  } else {
    out = {v.x / norm, v.y / norm, v.z / norm};
  }
  return out;
}

// With row vectors the product applies a first, then b.
Matrix4& matrixMultiply(Matrix4& out, const Matrix4& a, const Matrix4& b) {
  Matrix4 product;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      product.m[row][column] = a.m[row][0] * b.m[0][column] + a.m[row][1] * b.m[1][column] +
                               a.m[row][2] * b.m[2][column] + a.m[row][3] * b.m[3][column];
    }
  }
  out = product;
  return out;
}

// Expects a unit quaternion, as the terms are not divided by its length. The default matrix
// supplies the identity's fourth row and column, so the result moves nothing.
Matrix4& matrixRotationQuaternion(Matrix4& out, const Quaternion& q) {
  const float x = q.x;
  const float y = q.y;
  const float z = q.z;
  const float w = q.w;
  out = Matrix4{};
  out.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
  out.m[0][1] = 2.0f * (x * y + z * w);
  out.m[0][2] = 2.0f * (x * z - y * w);
  out.m[1][0] = 2.0f * (x * y - z * w);
  out.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
  out.m[1][2] = 2.0f * (y * z + x * w);
  out.m[2][0] = 2.0f * (x * z + y * w);
  out.m[2][1] = 2.0f * (y * z - x * w);
  out.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
  return out;
}

Quaternion& quaternionRotationMatrix(Quaternion& out, const Matrix4& m) {
  const float m11 = m.m[0][0], m12 = m.m[0][1], m13 = m.m[0][2];
  const float m21 = m.m[1][0], m22 = m.m[1][1], m23 = m.m[1][2];
  const float m31 = m.m[2][0], m32 = m.m[2][1], m33 = m.m[2][2];
  const float trace = m11 + m22 + m33;
  Quaternion q;
  // Divide by the largest of the four candidates so that half-turns (w near 0) stay exact.
  if (trace > 0.0f) {
    // Here s is 4w, and m23 - m32 is 4xw, so the quotient is x. The identity has trace 3, which
    // gives s = 4 and w = 1.
    const float s = 2.0f * std::sqrt(trace + 1.0f);
    q = {(m23 - m32) / s, (m31 - m13) / s, (m12 - m21) / s, 0.25f * s};
  } else if (m11 >= m22 && m11 >= m33) {
    // Here s is 4x. A half-turn about x has the diagonal 1, -1, -1 and trace -1, so s = 4 and the
    // result is (1,0,0,0).
    const float s = 2.0f * std::sqrt(1.0f + m11 - m22 - m33);
    q = {0.25f * s, (m12 + m21) / s, (m13 + m31) / s, (m23 - m32) / s};
  } else if (m22 >= m33) {
    const float s = 2.0f * std::sqrt(1.0f + m22 - m11 - m33);
    q = {(m12 + m21) / s, 0.25f * s, (m23 + m32) / s, (m31 - m13) / s};
  } else {
    const float s = 2.0f * std::sqrt(1.0f + m33 - m11 - m22);
    q = {(m13 + m31) / s, (m23 + m32) / s, 0.25f * s, (m12 - m21) / s};
  }
  out = q;
  return out;
}

// The axis may have any length but zero. A quarter turn about y gives about (0, 0.707, 0, 0.707).
Quaternion& quaternionRotationAxis(Quaternion& out, const Vector3& axis, float angle) {
  Vector3 unitAxis;
  vectorNormalize(unitAxis, axis);
  const float halfSine = std::sin(angle * 0.5f);
  out = {unitAxis.x * halfSine, unitAxis.y * halfSine, unitAxis.z * halfSine,
         std::cos(angle * 0.5f)};
  return out;
}

Quaternion& quaternionMultiply(Quaternion& out, const Quaternion& q1, const Quaternion& q2) {
  // The Hamilton product q2 * q1: with row vectors, q1's rotation is applied first.
  const Quaternion product{q2.w * q1.x + q2.x * q1.w + q2.y * q1.z - q2.z * q1.y,
                           q2.w * q1.y - q2.x * q1.z + q2.y * q1.w + q2.z * q1.x,
                           q2.w * q1.z + q2.x * q1.y - q2.y * q1.x + q2.z * q1.w,
                           q2.w * q1.w - q2.x * q1.x - q2.y * q1.y - q2.z * q1.z};
  out = product;
  return out;
}

Quaternion& quaternionNormalize(Quaternion& out, const Quaternion& q) {
  const float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (norm == 0.0f) {
    out = {0.0f, 0.0f, 0.0f, 0.0f};
  } else {
    out = {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
  }
  return out;
}

// Dividing the conjugate by the squared length also inverts quaternions that are not unit:
// (0,0,0,2) gives w = 2/4 = 0.5. The input must not be all zero.
Quaternion& quaternionInverse(Quaternion& out, const Quaternion& q) {
  const float normSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  out = {-q.x / normSquared, -q.y / normSquared, -q.z / normSquared, q.w / normSquared};
  return out;
}

// The centre is the mean of the positions, so repeated vertices pull it towards them, and the
// sphere need not be the smallest. For x at 0, 0 and 3 the centre is 1 and the radius 2.
void computeBoundingSphere(const void* firstPosition, std::uint32_t count, std::uint32_t stride,
                           Vector3& center, float& radius) {
  const auto* bytes = static_cast<const unsigned char*>(firstPosition);
  // memcpy because vertex data need not be aligned for float.
  const auto positionAt = [bytes, stride](std::uint32_t index) {
    float xyz[3];
    // The stride is in bytes, and the index is widened first so that the offset is computed in
    // size_t.
    std::memcpy(xyz, bytes + static_cast<std::size_t>(index) * stride, sizeof(xyz));
    return Vector3{xyz[0], xyz[1], xyz[2]};
  };
  Vector3 sum;
  for (std::uint32_t i = 0; i < count; ++i) {
    sum += positionAt(i);
  }
  Vector3 mean;
  // Without vertices the mean stays at the origin and the radius 0, rather than 0/0.
  if (count > 0) {
    const auto n = static_cast<float>(count);
    mean = {sum.x / n, sum.y / n, sum.z / n};
  }
  float largest = 0.0f;
  for (std::uint32_t i = 0; i < count; ++i) {
    const float distance = length(positionAt(i) - mean);
    if (distance > largest) {
      largest = distance;
    }
  }
  center = mean;
  radius = largest;
}

}  // namespace rollwisp
