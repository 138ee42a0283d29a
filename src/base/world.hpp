#pragma once
// The measures of the world that the camera, the ball's driving and the scene share.

namespace rollwisp {

// Edge of the square floor, centred on the origin in the plane y = 0.
inline constexpr float floorSize = 1024.0f;
// The camera's far plane.
inline constexpr float farPlane = 2048.0f;

// Bounding-sphere radius of the ball's mesh; measured once when the content is loaded.
extern float ballRadius;

}  // namespace rollwisp
