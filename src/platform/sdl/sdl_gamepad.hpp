#pragma once
// The gamepad source on SDL: the first game controller that SDL's mapping database (with any
// mappings that SDL_GAMECONTROLLERCONFIG adds) knows, opened when it is connected, also while
// the program runs, and given up when it is removed for the next one connected.

#include <SDL.h>

#include <atomic>
#include <cstdint>

#include "input/gamepad_source.hpp"

namespace rollwisp::sdl {

class SdlGamepad final : public GamepadSource {
 public:
  // Starts SDL's game-controller subsystem; without it there is never a pad.
  SdlGamepad();
  ~SdlGamepad() override;
  SdlGamepad(const SdlGamepad&) = delete;
  SdlGamepad& operator=(const SdlGamepad&) = delete;

  // Reads SDL's state of the pad, which moves as SDL's events are pumped, with the buttons that
  // went down since the last read even if they are up again.
  PadState readPad() override;
  void forgetPresses() override;

 private:
  // Sees every event as SDL queues it: the presses for the latch, pads that come.
  static int watchEvent(void* self, SDL_Event* event);
  void openFirstController();
  void closeController();

  bool ready_ = false;
  SDL_GameController* controller_ = nullptr;
  // SDL may queue events from a thread of its own, so what the watch shares is atomic.
  std::atomic<SDL_JoystickID> instance_{-1};
  std::atomic<bool> lookForController_{true};
  std::atomic<std::uint32_t> pressed_{0};
};

}  // namespace rollwisp::sdl
