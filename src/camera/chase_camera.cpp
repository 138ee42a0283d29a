#include "camera/chase_camera.hpp"

#include <algorithm>
#include <cmath>

#include "base/world.hpp"

namespace rollwisp {

ChaseCamera camera;

namespace {

// One explicit spring step is stable and free of overshoot only while sqrt(k) * dt stays below
// 0.5; with k at most 100 steps of 1/30 s keep it at 0.33.
constexpr float longestSpringStep = 1.0f / 30.0f;
// Ten seconds of spring settle any displacement; a longer frame integrates only those ten, so an
// absurd frame time costs at most this many steps.
constexpr int mostSpringSteps = 300;

void buildView(Matrix4& view, const Vector3& xAxis, const Vector3& yAxis, const Vector3& viewDir,
               const Vector3& eye) {
  view.m[0][0] = xAxis.x;
  view.m[1][0] = xAxis.y;
  view.m[2][0] = xAxis.z;
  view.m[0][1] = yAxis.x;
  view.m[1][1] = yAxis.y;
  view.m[2][1] = yAxis.z;
  view.m[0][2] = viewDir.x;
  view.m[1][2] = viewDir.y;
  view.m[2][2] = viewDir.z;
  view.m[0][3] = 0.0f;
  view.m[1][3] = 0.0f;
  view.m[2][3] = 0.0f;
  view.m[3][0] = -dot(xAxis, eye);
  view.m[3][1] = -dot(yAxis, eye);
  view.m[3][2] = -dot(viewDir, eye);
  view.m[3][3] = 1.0f;
}

Vector3 column(const Matrix4& m, int index) {
  return {m.m[0][index], m.m[1][index], m.m[2][index]};
}

}  // namespace

void ChaseCamera::aim(const Vector3& eyeAt, const Vector3& lookAt, const Vector3& up) {
  // Copies first: the arguments may be this camera's own fields.
  const Vector3 newEye = eyeAt;
  const Vector3 newTarget = lookAt;
  const Vector3 newUp = up;
  eye = newEye;
  target = newTarget;
  targetUp = newUp;
  vectorNormalize(viewDir, target - eye);
  vectorNormalize(xAxis, cross(targetUp, viewDir));
  vectorNormalize(yAxis, cross(viewDir, xAxis));
  vectorNormalize(xAxis, xAxis);
  buildView(view, xAxis, yAxis, viewDir, eye);
  quaternionRotationMatrix(orientation, view);
  followDistance = length(target - eye);
}

void ChaseCamera::setLens(float fovxDegrees, float aspect, float nearPlane) {
  const float aspectInv = 1.0f / aspect;
  const float e = 1.0f / static_cast<float>(
                             std::tan(static_cast<double>(fovxDegrees * degreesToRadians * 0.5f)));
  const float fovy = 2.0f * static_cast<float>(std::atan(static_cast<double>(aspectInv / e)));
  const float s = 1.0f / static_cast<float>(std::tan(static_cast<double>(fovy * 0.5f)));
  const float zf = farPlane;
  projection = Matrix4{};
  projection.m[0][0] = s;
  projection.m[1][1] = s / aspectInv;
  projection.m[2][2] = zf / (zf - nearPlane);
  projection.m[3][2] = -nearPlane * zf / (zf - nearPlane);
  projection.m[2][3] = 1.0f;
  projection.m[3][3] = 0.0f;
  fovx = fovxDegrees;
  znear = nearPlane;
  zfar = farPlane;
}

void ChaseCamera::applyTurn(float elapsedSeconds) {
  // The rates become this frame's angles in place; callers write fresh rates every frame.
  pitchRate = pitchRate * elapsedSeconds;
  headingRate = headingRate * elapsedSeconds;
  const float heading = headingRate * degreesToRadians;
  const float pitch = pitchRate * degreesToRadians;
  Quaternion turn;
  if (heading != 0.0f) {
    quaternionRotationAxis(turn, targetUp, heading);
    quaternionMultiply(orientation, turn, orientation);
  }
  if (pitch != 0.0f) {
    quaternionRotationAxis(turn, Vector3{1.0f, 0.0f, 0.0f}, pitch);
    quaternionMultiply(orientation, orientation, turn);
  }
}

void ChaseCamera::followRigid() {
  quaternionNormalize(orientation, orientation);
  matrixRotationQuaternion(view, orientation);
  xAxis = column(view, 0);
  yAxis = column(view, 1);
  viewDir = column(view, 2);
  eye = target + viewDir * -followDistance;
  view.m[3][0] = -dot(xAxis, eye);
  view.m[3][1] = -dot(yAxis, eye);
  view.m[3][2] = -dot(viewDir, eye);
}

void ChaseCamera::followWithSpring(float elapsedSeconds) {
  quaternionNormalize(orientation, orientation);
  const Vector3 ideal = rigidEye();

  // A negative or NaN frame time moves nothing; an infinite one is cut to mostSpringSteps.
  float frameSeconds = elapsedSeconds >= 0.0f ? elapsedSeconds : 0.0f;
  frameSeconds = std::min(frameSeconds, longestSpringStep * mostSpringSteps);
  const int steps =
      std::clamp(static_cast<int>(std::ceil(frameSeconds / longestSpringStep)), 1, mostSpringSteps);
  const float stepSeconds = frameSeconds / static_cast<float>(steps);
  for (int step = 0; step < steps; ++step) {
    const Vector3 displacement = eye - ideal;
    const Vector3 acceleration = displacement * -springConstant - velocity * dampingConstant;
    velocity += acceleration * stepSeconds;
    eye += velocity * stepSeconds;
  }

  vectorNormalize(viewDir, target - eye);
  vectorNormalize(xAxis, cross(targetUp, viewDir));
  vectorNormalize(yAxis, cross(viewDir, xAxis));
  buildView(view, xAxis, yAxis, viewDir, eye);
}

Vector3 ChaseCamera::rigidEye() const {
  Matrix4 rotation;
  matrixRotationQuaternion(rotation, orientation);
  return target + column(rotation, 2) * -followDistance;
}

float ChaseCamera::lagBehindRigid() const {
  return length(eye - rigidEye());
}

}  // namespace rollwisp
