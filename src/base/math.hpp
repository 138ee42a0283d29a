#pragma once
// Math types and operations shared by the whole program.
//
// Conventions:
// - Points and directions are row vectors multiplied on the left: p' = p * M.
// - Matrices are stored row by row (m[row][column]). Rows 1-3 of a rotation are the images of
//   the x, y and z axes; row 4, columns 1-3, holds the translation; column 4 is (0, 0, 0, 1).
// - Coordinates are left-handed: +x right, +y up, +z forward. A positive angle turns +y towards
//   +z about +x, +z towards +x about +y, and +x towards +y about +z.
// - Angles are radians here; degrees elsewhere are converted with degreesToRadians.
// - "a then b": matrixMultiply(out, a, b) transforms by a, then by b; quaternionMultiply(out, q1,
//   q2) rotates by q1, then by q2, and its matrix is matrix(q1) * matrix(q2).
// - Every operation writes its output first and allows the output to alias an input.
// - All results are single precision.

#include <cstdint>

namespace rollwisp {

// pi / 180 rounded to single precision.
inline constexpr float degreesToRadians = 0.017453292f;

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;
};

struct Matrix4 {
  float m[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f},
                   {0.0f, 1.0f, 0.0f, 0.0f},
                   {0.0f, 0.0f, 1.0f, 0.0f},
                   {0.0f, 0.0f, 0.0f, 1.0f}};
};

struct ColorRgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 operator*(const Vector3& v, float s);
Vector3& operator+=(Vector3& a, const Vector3& b);
float dot(const Vector3& a, const Vector3& b);
Vector3 cross(const Vector3& a, const Vector3& b);
float length(const Vector3& v);

Matrix4 identityMatrix();

// D3DXVec3Normalize: v scaled to unit length; a zero-length v gives (0, 0, 0).
Vector3& vectorNormalize(Vector3& out, const Vector3& v);
// D3DXMatrixMultiply: a * b, transforming by a, then by b.
Matrix4& matrixMultiply(Matrix4& out, const Matrix4& a, const Matrix4& b);
// D3DXMatrixRotationQuaternion: rotation of q in rows 1-3, zero translation, column 4 (0,0,0,1).
Matrix4& matrixRotationQuaternion(Matrix4& out, const Quaternion& q);
// D3DXQuaternionRotationMatrix: unit quaternion of the rotation in the 3x3 part of m.
Quaternion& quaternionRotationMatrix(Quaternion& out, const Matrix4& m);
// D3DXQuaternionRotationAxis: rotation by angle (radians) about axis, in the sense above.
Quaternion& quaternionRotationAxis(Quaternion& out, const Vector3& axis, float angle);
// D3DXQuaternionMultiply: rotation q1 followed by rotation q2.
Quaternion& quaternionMultiply(Quaternion& out, const Quaternion& q1, const Quaternion& q2);
// D3DXQuaternionNormalize: q scaled to unit length.
Quaternion& quaternionNormalize(Quaternion& out, const Quaternion& q);
// D3DXQuaternionInverse: the reverse rotation (the conjugate of a unit q).
Quaternion& quaternionInverse(Quaternion& out, const Quaternion& q);
// D3DXComputeBoundingSphere: centre and radius of the points that start at firstPosition and
// follow each other every stride bytes.
void computeBoundingSphere(const void* firstPosition, std::uint32_t count, std::uint32_t stride,
                           Vector3& center, float& radius);

}  // namespace rollwisp
