#pragma once
// One frame of the scene: the ball under a directional light along the camera's view, the floor
// under the spot light, the overlay text and the lag graph, then present.

namespace rollwisp {

void drawFrame();
// Both only between beginScene and endScene.
void drawBall();
void drawFloor();

}  // namespace rollwisp
