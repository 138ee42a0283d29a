#pragma once
// The third-person camera that watches the ball: rigidly followDistance behind the target along
// its own viewing axis, or pulled towards that position by a damped spring.

#include "base/math.hpp"

namespace rollwisp {

class ChaseCamera {
 public:
  // Places the camera at eye looking at target; sets the axes, view, orientation and
  // followDistance.
  void aim(const Vector3& eye, const Vector3& target, const Vector3& up);
  // Rebuilds projection for a horizontal field of view; the far plane is always farPlane.
  void setLens(float fovxDegrees, float aspect, float znear);
  // Turns orientation by this frame's heading and pitch requests (rates times elapsedSeconds).
  void applyTurn(float elapsedSeconds);
  // Puts the eye followDistance behind target; rebuilds the axes and view.
  void followRigid();
  // Advances the damped spring that pulls the eye towards the rigid position; rebuilds the axes
  // and view.
  void followWithSpring(float elapsedSeconds);
  // Where followRigid would put the eye now: followDistance behind target along the viewing
  // axis of orientation, which the follow operations leave at unit length.
  Vector3 rigidEye() const;
  // How far the eye trails that position, in world units; 0 after followRigid.
  float lagBehindRigid() const;

  bool springEnabled = true;
  float springConstant = 16.0f;
  float dampingConstant = 8.0f;
  float followDistance = 0.0f;
  float headingRate = 0.0f;
  float pitchRate = 0.0f;
  float fovx = 80.0f;
  float znear = 1.0f;
  float zfar = 1000.0f;
  Vector3 eye;
  Vector3 target;
  Vector3 targetUp;
  Vector3 xAxis{1.0f, 0.0f, 0.0f};
  Vector3 yAxis{0.0f, 1.0f, 0.0f};
  Vector3 viewDir{0.0f, 0.0f, 1.0f};
  Vector3 velocity;
  Matrix4 view;
  Matrix4 projection;
  Quaternion orientation;
};

extern ChaseCamera camera;

}  // namespace rollwisp
