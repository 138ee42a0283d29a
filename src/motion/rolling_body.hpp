#pragma once
// The simulated ball: a rigid body that moves along its own axes, steered by heading turns
// (facing) and spun as it travels (rolling). A driver writes the frame's requests, advance()
// integrates and clears them and composes the world matrix for drawing.

#include "base/math.hpp"

namespace rollwisp {

class RollingBody {
 public:
  // Adds to turnRate (y = heading, x = pitch, z = roll), then wraps x, y and z once each.
  void addTurn(float headingDegrees, float pitchDegrees, float rollDegrees);
  // The same on rollRate.
  void addRoll(float headingDegrees, float pitchDegrees, float rollDegrees);
  // One integration step over elapsedSeconds.
  void advance(float elapsedSeconds);
  // right, up and forward from facing.
  void refreshAxes();
  // Heading, then pitch, then roll about the axes in the rows of basis (heading about world up
  // when turnAboutWorldUp is set); identity when all three are zero.
  Quaternion angleRotation(const Matrix4& basis, float headingDegrees, float pitchDegrees,
                           float rollDegrees) const;

  Matrix4 world;
  Quaternion facing;
  Quaternion rolling;
  Vector3 right{1.0f, 0.0f, 0.0f};
  Vector3 up{0.0f, 1.0f, 0.0f};
  Vector3 forward{0.0f, 0.0f, 1.0f};
  Vector3 position;
  Vector3 velocity;
  Vector3 turnRate;
  Vector3 rollRate;
  bool turnAboutWorldUp = false;
};

extern RollingBody ball;

}  // namespace rollwisp
