// The program on SDL2 and OpenGL: starts SDL's video, builds the four platform services (the
// keyboard with a gamepad behind it) and runs the portable program on them.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/platform.hpp"
#include "base/start_up_phases.hpp"
#include "input/gamepad_keyboard.hpp"
#include "sdl_clock.hpp"
#include "sdl_gamepad.hpp"
#include "sdl_graphics_platform.hpp"
#include "sdl_keyboard.hpp"
#include "sdl_window_system.hpp"
#include "wayland_desktop.hpp"
#include "win32_shape/key_latch.hpp"
#include "x11_desktop.hpp"

namespace {

// SDL falls back to video drivers that show nothing to a person; for this program that is no
// display at all.
bool hasVisibleDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
         std::strcmp(driver, "dummy") != 0;
}

// SDL takes a Wayland compositor where no X display is named, or where it is told to.
bool sdlWouldTakeWayland() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && *driver != '\0') {
    return std::strstr(driver, "wayland") == driver;
  }
  const char* x = std::getenv("DISPLAY");
  return x == nullptr || *x == '\0';
}

// A compositor without a seat has no keyboard to give the program, and SDL before 2.30 crashes in
// its start-up on one. Its Xwayland, where there is one, has a keyboard of its own.
bool seatOrAnotherWay() {
  if (!sdlWouldTakeWayland() ||
      rollwisp::sdl::waylandSeat() != rollwisp::sdl::WaylandSeat::missing) {
    return true;
  }
  const char* x = std::getenv("DISPLAY");
  if (x != nullptr && *x != '\0') {
    std::fprintf(stderr, "Rollwisp: the Wayland compositor offers no seat; using X display %s\n",
                 x);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return true;
  }
  std::fprintf(stderr,
               "Rollwisp cannot run on this Wayland desktop: the compositor offers no seat, so no "
               "keyboard can reach the program\n");
  return false;
}

// The instance handle only has to be a distinct, non-empty value in this backend.
char instanceTag;

}  // namespace

int main(int, char**) {
  {
    const rollwisp::StartUpPhase phase("SDL start");
    // Signals keep their default meaning; the window's close button and Escape end the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    rollwisp::sdl::keepXErrorsFromEndingTheProgram();
    if (!seatOrAnotherWay()) {
      return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "Rollwisp cannot open a display: %s\n", SDL_GetError());
      return 1;
    }
  }
  if (!hasVisibleDisplay()) {
    std::fprintf(stderr, "Rollwisp cannot open a display: only SDL's %s video driver started\n",
                 SDL_GetCurrentVideoDriver());
    SDL_Quit();
    return 1;
  }

  const auto instance = reinterpret_cast<rollwisp::InstanceHandle>(&instanceTag);
  int exitCode = 0;
  {
    // The window system latches the key events it pumps; the keyboard reads them there.
    rollwisp::win32_shape::KeyLatch keys;
    rollwisp::sdl::SdlWindowSystem window(keys);
    rollwisp::sdl::SdlGraphicsPlatform graphics;
    rollwisp::sdl::SdlKeyboardSource sdlKeyboard(instance, keys);
    // A gamepad's keys reach the program with the keyboard's.
    rollwisp::sdl::SdlGamepad gamepad;
    rollwisp::GamepadKeyboardSource keyboard(sdlKeyboard, gamepad);
    rollwisp::sdl::SdlClock clock;
    const rollwisp::Platform platform{window, graphics, keyboard, clock};
    exitCode = rollwisp::winMain(platform, instance, rollwisp::showNormal);
  }
  SDL_Quit();
  return exitCode;
}
