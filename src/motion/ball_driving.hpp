#pragma once
// Turns the held movement keys into requests on the ball, keeps it on the floor and makes the
// camera turn with it and follow it.

namespace rollwisp {

void driveBall(float elapsedSeconds);

// speed unchanged when a step of speed * elapsedSeconds along the ball's forward axis keeps its
// centre strictly inside the floor less one ball radius, else 0.
float limitToFloor(float speed, float elapsedSeconds);

}  // namespace rollwisp
