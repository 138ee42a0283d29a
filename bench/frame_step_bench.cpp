// One frame of keyboard polling, ball driving, camera turning and following, against the fake
// keyboard with the forward and right keys held.

#include <benchmark/benchmark.h>

#include "base/world.hpp"
#include "camera/chase_camera.hpp"
#include "fakes/fakes.hpp"
#include "input/key_input.hpp"
#include "motion/ball_driving.hpp"
#include "motion/rolling_body.hpp"

namespace rollwisp {
namespace {

void frameStep(benchmark::State& state) {
  FakeKeyboard keyboard;
  KeyInput::resetForTests();
  KeyInput::instance().setSource(&keyboard);
  ballRadius = 8.0f;
  ball = RollingBody{};
  ball.turnAboutWorldUp = true;
  camera = ChaseCamera{};
  camera.setLens(80.0f, 4.0f / 3.0f, 1.0f);
  camera.aim({0, 24, -56}, {0, 0, 0}, {0, 1, 0});
  camera.springEnabled = state.range(0) != 0;
  keyboard.press(keyW);
  keyboard.press(keyD);
  KeyInput& keys = KeyInput::instance();
  keys.poll();

  for (auto _ : state) {
    keys.poll();
    driveBall(1.0f / 60.0f);
    benchmark::DoNotOptimize(camera.view);
    benchmark::DoNotOptimize(ball.world);
  }
  KeyInput::resetForTests();
}

BENCHMARK(frameStep)->ArgName("spring")->Arg(0)->Arg(1);

}  // namespace
}  // namespace rollwisp
