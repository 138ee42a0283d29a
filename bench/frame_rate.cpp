// Frames per second of the program's own frame against an empty frame (clear, begin, end,
// present) on the same window, device and multisampling, measured in alternating rounds, and the
// calls of operator new per steady frame of the program:
//   rollwisp_frame_rate_bench [--size WxH] [--samples N] [seconds per round]
//                             [scene | empty | overlay]
// The program starts as a user starts it (window, device, content, ball and camera placed by its
// own start-up), and each scene frame is one pass of its loop: step the frame, check the device,
// draw. With scene or empty it measures that frame alone, for one round (bench/side_by_side.sh
// runs it so); overlay compares the scene with the scene without its overlay text in short
// alternating rounds, which shows the text's cost through the noise.
//
// The window is the program's, half the screen: --size names the size expected, and the bench
// stops when the screen does not give it (bench/side_by_side.sh starts a screen of twice the
// size). --samples holds multisampling to at most N samples (1: none), and the bench stops
// unless the device gives exactly N. Run it from the folder that holds Content/.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "app/main_loop.hpp"
#include "app/main_window.hpp"
#include "app/platform.hpp"
#include "base/window_state.hpp"
#include "camera/chase_camera.hpp"
#include "gfx/device.hpp"
#include "motion/frame_timer.hpp"
#include "sample_limit.hpp"
#include "scene/scene_render.hpp"
#include "sdl/sdl_clock.hpp"
#include "sdl/sdl_graphics_platform.hpp"
#include "sdl/sdl_keyboard.hpp"
#include "sdl/sdl_window_system.hpp"
#include "support/allocation_counter.hpp"
#include "win32_shape/key_latch.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int rounds = 3;
// World units, a 250th of the ball's radius: the eye has come to rest as far as what a frame
// costs goes.
constexpr float settledLag = 0.1f;
constexpr auto longestWarmUp = std::chrono::seconds(20);
// More than any driver offers: the program's own choice stands.
constexpr std::uint32_t anySamples = 64;

// Only a distinct, non-empty value is needed.
char instanceTag;

struct Options {
  double seconds = 5.0;
  std::string only;
  std::optional<std::pair<int, int>> size;
  std::optional<std::uint32_t> samples;
};

struct Tally {
  long frames = 0;
  double seconds = 0;
  long allocations = 0;

  double framesPerSecond() const { return seconds > 0 ? frames / seconds : 0; }
};

// Handles the queued messages as the program's loop does; false once the quit message came.
bool pumpMessages(rollwisp::WindowSystem& windows) {
  rollwisp::WindowMessage message;
  while (windows.peekMessage(message)) {
    if (message.message == rollwisp::messageQuit) {
      return false;
    }
    windows.translateMessage(message);
    windows.dispatchMessage(message);
  }
  return true;
}

// Draws frames for `seconds`, handling messages between them as the main loop does. Only the
// frames' own allocations are counted; the message pump's belong to the window system.
bool run(rollwisp::WindowSystem& windows, const std::function<void()>& frame, double seconds,
         Tally& tally) {
  const Clock::time_point start = Clock::now();
  double elapsed = 0;
  long frames = 0;
  while (elapsed < seconds) {
    if (!pumpMessages(windows)) {
      return false;
    }
    rollwisp::startCountingAllocations();
    frame();
    tally.allocations += rollwisp::stopCountingAllocations();
    ++frames;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  }
  tally.frames += frames;
  tally.seconds += elapsed;
  return true;
}

void print(const char* name, const Tally& tally) {
  std::printf("%s frame: %.1f fps (%ld frames in %.2f s), operator new per frame: %.2f\n", name,
              tally.framesPerSecond(), tally.frames, tally.seconds,
              tally.frames > 0 ? static_cast<double>(tally.allocations) / tally.frames : 0.0);
}

void programFrame() {
  rollwisp::runActivePass();
}

void frameWithoutOverlay() {
  using namespace rollwisp;
  stepFrame(measureElapsed());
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

// The program's window and device as the options ask for them, or a message why not.
bool startedAsAsked(const Options& options) {
  using rollwisp::clientHeight;
  using rollwisp::clientWidth;
  if (options.size &&
      (clientWidth != options.size->first || clientHeight != options.size->second)) {
    std::fprintf(stderr,
                 "the window is %dx%d, not %dx%d: the program takes half the screen, so the "
                 "screen must be %dx%d\n",
                 clientWidth, clientHeight, options.size->first, options.size->second,
                 2 * options.size->first, 2 * options.size->second);
    return false;
  }
  if (options.samples && rollwisp::msaaSamples != *options.samples) {
    std::fprintf(stderr, "the device gives %ux multisampling, not %ux\n", rollwisp::msaaSamples,
                 *options.samples);
    return false;
  }
  return true;
}

int measure(rollwisp::WindowSystem& windows, const Options& options) {
  using namespace rollwisp;
  if (!pumpMessages(windows)) {
    return 1;
  }
  std::printf("window %dx%d, multisampling %u, %.1f s per round\n", clientWidth, clientHeight,
              msaaSamples, options.seconds);
  // Warm-up rounds, so that shader compilation and first uploads are not counted; the program's
  // first frame is the first of them. The program's round lasts until the camera's spring has
  // brought the eye behind the ball, so that every frame measured shows the same picture.
  Tally warmUp;
  const auto warmUpStart = std::chrono::steady_clock::now();
  do {
    if (!run(windows, programFrame, 0.5, warmUp)) {
      return 1;
    }
  } while (camera.lagBehindRigid() > settledLag &&
           std::chrono::steady_clock::now() - warmUpStart < longestWarmUp);
  if (!run(windows, emptyFrame, 0.5, warmUp)) {
    return 1;
  }
  Tally scene;
  Tally empty;
  bool ran = true;
  if (options.only == "scene") {
    ran = run(windows, programFrame, options.seconds, scene);
    print("scene", scene);
  } else if (options.only == "empty") {
    ran = run(windows, emptyFrame, options.seconds, empty);
    print("empty", empty);
  } else if (options.only == "overlay") {
    constexpr int shortRounds = 20;
    Tally without;
    for (int round = 0; round < shortRounds && ran; ++round) {
      ran = run(windows, programFrame, options.seconds / shortRounds, scene) &&
            run(windows, frameWithoutOverlay, options.seconds / shortRounds, without);
    }
    print("scene", scene);
    print("scene without overlay", without);
    std::printf("overlay: %.3f ms per frame\n",
                1000.0 / scene.framesPerSecond() - 1000.0 / without.framesPerSecond());
  } else {
    for (int round = 0; round < rounds && ran; ++round) {
      ran = run(windows, programFrame, options.seconds, scene) &&
            run(windows, emptyFrame, options.seconds, empty);
    }
    print("scene", scene);
    print("empty", empty);
    std::printf("scene / empty: %.3f\n", scene.framesPerSecond() / empty.framesPerSecond());
  }
  if (!ran) {
    std::fprintf(stderr, "the window was closed during the measurement\n");
    return 1;
  }
  return 0;
}

std::optional<std::pair<int, int>> parseSize(const char* text) {
  int width = 0;
  int height = 0;
  char end = 0;
  if (std::sscanf(text, "%dx%d%c", &width, &height, &end) != 2 || width <= 0 || height <= 0) {
    return std::nullopt;
  }
  return std::pair{width, height};
}

std::optional<Options> parseOptions(int argc, char** argv) {
  Options options;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--size" && i + 1 < argc) {
      options.size = parseSize(argv[++i]);
      if (!options.size) {
        return std::nullopt;
      }
    } else if (argument == "--samples" && i + 1 < argc) {
      const int samples = std::atoi(argv[++i]);
      if (samples < 1 || samples > 16) {
        return std::nullopt;
      }
      options.samples = static_cast<std::uint32_t>(samples);
    } else if (positional == 0 && std::atof(argv[i]) > 0) {
      options.seconds = std::atof(argv[i]);
      ++positional;
    } else if (positional <= 1 &&
               (argument == "scene" || argument == "empty" || argument == "overlay")) {
      options.only = argument;
      positional = 2;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: rollwisp_frame_rate_bench [--size WxH] [--samples N] [seconds per round] "
                 "[scene | empty | overlay]\n");
    return 2;
  }
  // A start-up that fails shows the program's message box, which waits for a person.
  if (std::FILE* effect = std::fopen("Content/Shaders/blinn_phong.fx", "rb")) {
    std::fclose(effect);
  } else {
    std::fprintf(stderr, "no Content/ here: run the bench from the folder that holds it\n");
    return 1;
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "cannot open a display: %s\n", SDL_GetError());
    return 1;
  }
  const auto instance = reinterpret_cast<rollwisp::InstanceHandle>(&instanceTag);
  int result = 1;
  {
    rollwisp::win32_shape::KeyLatch keys;
    rollwisp::sdl::SdlWindowSystem windows(keys);
    rollwisp::sdl::SdlGraphicsPlatform gl;
    rollwisp::bench::SampleLimit graphics(gl, options->samples.value_or(anySamples));
    rollwisp::sdl::SdlKeyboardSource keyboard(instance, keys);
    rollwisp::sdl::SdlClock clock;
    const rollwisp::Platform platform{windows, graphics, keyboard, clock};
    if (!rollwisp::startProgram(platform, instance, rollwisp::showNormal)) {
      std::fprintf(stderr, "the program did not start\n");
    } else {
      result = startedAsAsked(*options) ? measure(windows, *options) : 1;
      rollwisp::endProgram(instance);
    }
  }
  SDL_Quit();
  return result;
}
