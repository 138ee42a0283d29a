// Runs the chase camera through a step and writes how far its eye lags behind the rigid position,
// frame by frame, as CSV:
//   rollwisp_lag_step_response <output.csv>
// The camera rests behind its target, which then jumps 100 units forwards; the spring follows
// with stiffness 1, 16 and 100 and the critical damping 2·√k that the command keys set, at 60 and
// at 10 frames per second, for 8 seconds. The output depends on nothing but the camera's code.

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "camera/chase_camera.hpp"

namespace {

using rollwisp::ChaseCamera;
using rollwisp::Vector3;

constexpr float jump = 100.0f;
constexpr float seconds = 8.0f;

// Writes the rows of one stiffness at one frame rate: the first at the moment of the jump.
void writeStep(std::FILE* out, float stiffness, int framesPerSecond) {
  ChaseCamera camera;
  // The start of the program for a ball of radius 8; a step along the view does not depend on it.
  camera.aim(Vector3{0.0f, 24.0f, -56.0f}, Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 1.0f, 0.0f});
  camera.springConstant = stiffness;
  camera.dampingConstant = 2.0f * std::sqrt(stiffness);
  camera.target = Vector3{0.0f, 0.0f, jump};
  const float dt = 1.0f / static_cast<float>(framesPerSecond);
  const int frames = static_cast<int>(seconds) * framesPerSecond;
  for (int frame = 0; frame <= frames; ++frame) {
    if (frame > 0) {
      camera.followWithSpring(dt);
    }
    std::fprintf(out, "%g,%d,%d,%.4f,%.4f\n", static_cast<double>(stiffness), framesPerSecond,
                 frame, static_cast<double>(frame) / framesPerSecond,
                 static_cast<double>(camera.lagBehindRigid()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rollwisp_lag_step_response <output.csv>\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "rollwisp_lag_step_response: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fprintf(out, "stiffness,fps,frame,seconds,lag\n");
  for (const int framesPerSecond : {60, 10}) {
    for (const float stiffness : {1.0f, 16.0f, 100.0f}) {
      writeStep(out, stiffness, framesPerSecond);
    }
  }
  if (std::fclose(out) != 0) {
    std::fprintf(stderr, "rollwisp_lag_step_response: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
