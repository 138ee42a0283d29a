// Frames per second of the whole scene against an empty frame (clear, begin, end, present) on
// the same window, device and multisampling, measured in alternating rounds, and the calls of
// operator new per steady frame of the scene:
//   rollwisp_frame_rate_bench [seconds per round] [scene | empty | overlay]
// With scene or empty it measures that frame alone, for one round (bench/side_by_side.sh runs it
// so); overlay compares the scene with the scene without its overlay text in short alternating
// rounds, which shows the text's cost through the noise. Run it from the folder that holds
// Content/. The window takes the default size, half the
// screen.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/main_loop.hpp"
#include "app/main_window.hpp"
#include "gfx/device.hpp"
#include "scene/content.hpp"
#include "scene/scene_render.hpp"
#include "sdl/gl_graphics_platform.hpp"
#include "sdl/sdl_window_system.hpp"
#include "support/allocation_counter.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int rounds = 3;

// Only a distinct, non-empty value is needed.
char instanceTag;

struct Tally {
  long frames = 0;
  double seconds = 0;
  long allocations = 0;

  double framesPerSecond() const { return seconds > 0 ? frames / seconds : 0; }
};

void pumpMessages(rollwisp::WindowSystem& windows) {
  rollwisp::WindowMessage message;
  while (windows.peekMessage(message)) {
    windows.translateMessage(message);
    windows.dispatchMessage(message);
  }
}

// Draws frames for `seconds`, handling messages between them as the main loop does. Only the
// frames' own allocations are counted; the message pump's belong to the window system.
void run(rollwisp::WindowSystem& windows, const std::function<void()>& frame, double seconds,
         Tally& tally) {
  const Clock::time_point start = Clock::now();
  double elapsed = 0;
  long frames = 0;
  while (elapsed < seconds) {
    pumpMessages(windows);
    rollwisp::startCountingAllocations();
    frame();
    tally.allocations += rollwisp::stopCountingAllocations();
    ++frames;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  }
  tally.frames += frames;
  tally.seconds += elapsed;
}

void print(const char* name, const Tally& tally) {
  std::printf("%s frame: %.1f fps (%ld frames in %.2f s), operator new per frame: %.2f\n", name,
              tally.framesPerSecond(), tally.frames, tally.seconds,
              tally.frames > 0 ? static_cast<double>(tally.allocations) / tally.frames : 0.0);
}

void frameWithoutOverlay() {
  using namespace rollwisp;
  device->clear(0, nullptr, clearTarget | clearZBuffer, 0, 1.0f, 0);
  if (failed(device->beginScene())) {
    return;
  }
  drawBall();
  drawFloor();
  device->endScene();
  device->present();
}

void emptyFrame() {
  using namespace rollwisp;
  device->clear(0, nullptr, clearTarget | clearZBuffer, 0, 1.0f, 0);
  if (failed(device->beginScene())) {
    return;
  }
  device->endScene();
  device->present();
}

int measure(rollwisp::WindowSystem& windows, double seconds, const std::string& only) {
  using namespace rollwisp;
  mainWindowClass = describeWindowClass(reinterpret_cast<InstanceHandle>(&instanceTag));
  if (windows.registerClass(mainWindowClass) == 0) {
    std::fprintf(stderr, "cannot register the window class\n");
    return 1;
  }
  mainWindow = createMainWindow(mainWindowClass);
  if (!mainWindow || !createDevice()) {
    std::fprintf(stderr, "cannot create the window or the device\n");
    return 1;
  }
  try {
    loadContent();
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "cannot load the content: %s\n", error.what());
    return 1;
  }
  windows.showWindow(mainWindow, showNormal);
  windows.updateWindow(mainWindow);
  pumpMessages(windows);
  if (device->testCooperativeLevel() != okResult && !recoverDevice()) {
    std::fprintf(stderr, "the device is not ready to draw\n");
    return 1;
  }

  std::printf("window %dx%d, multisampling %u, %.1f s per round\n", clientWidth, clientHeight,
              msaaSamples, seconds);
  // One warm-up round of each, so that shader compilation and first uploads are not counted.
  Tally warmUp;
  run(windows, drawFrame, 0.5, warmUp);
  run(windows, emptyFrame, 0.5, warmUp);
  Tally scene;
  Tally empty;
  if (only == "scene") {
    run(windows, drawFrame, seconds, scene);
    print("scene", scene);
    return 0;
  }
  if (only == "overlay") {
    constexpr int shortRounds = 20;
    Tally without;
    for (int round = 0; round < shortRounds; ++round) {
      run(windows, drawFrame, seconds / shortRounds, scene);
      run(windows, frameWithoutOverlay, seconds / shortRounds, without);
    }
    print("scene", scene);
    print("scene without overlay", without);
    std::printf("overlay: %.3f ms per frame\n",
                1000.0 / scene.framesPerSecond() - 1000.0 / without.framesPerSecond());
    return 0;
  }
  if (only == "empty") {
    run(windows, emptyFrame, seconds, empty);
    print("empty", empty);
    return 0;
  }
  for (int round = 0; round < rounds; ++round) {
    run(windows, drawFrame, seconds, scene);
    run(windows, emptyFrame, seconds, empty);
  }
  print("scene", scene);
  print("empty", empty);
  std::printf("scene / empty: %.3f\n", scene.framesPerSecond() / empty.framesPerSecond());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  const std::string only = argc > 2 ? argv[2] : "";
  if (seconds <= 0 || argc > 3 ||
      (only != "" && only != "scene" && only != "empty" && only != "overlay")) {
    std::fprintf(
        stderr, "usage: rollwisp_frame_rate_bench [seconds per round] [scene | empty | overlay]\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "cannot open a display: %s\n", SDL_GetError());
    return 1;
  }
  int result = 0;
  {
    rollwisp::sdl::SdlWindowSystem windows;
    rollwisp::sdl::GlGraphicsPlatform graphics;
    rollwisp::setWindowSystem(&windows);
    rollwisp::setGraphicsPlatform(&graphics);
    result = measure(windows, seconds, only);
    // The graphics objects go before the windows that hold their context.
    rollwisp::releaseGraphics();
  }
  SDL_Quit();
  return result;
}
