/*
 * Turns SDL's game-controller events and state into one PadState per read. An event watch, which
 * may run on another thread, only latches button presses and notes new devices in the atomics.
 * readPad does the opening, closing and state queries, so the watch never touches controller_.
 * Each read empties the latch and adds the buttons held at that moment.
 */
#include "sdl_gamepad.hpp"

#include <algorithm>
#include <utility>

namespace rollwisp::sdl {

namespace {

// SDL's game-controller buttons in the standard layout.
constexpr std::pair<SDL_GameControllerButton, PadButton> buttonTable[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::south},
    {SDL_CONTROLLER_BUTTON_B, PadButton::east},
    {SDL_CONTROLLER_BUTTON_X, PadButton::west},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::north},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::back},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::guide},
    {SDL_CONTROLLER_BUTTON_START, PadButton::start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::leftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::rightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::leftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::rightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::dpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::dpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::dpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::dpadRight},
};

// Gives 0 for a button outside the table, which leaves the latch unchanged when it is or-ed in.
std::uint32_t bitOfButton(int button) {
  for (const auto& [sdlButton, padButton] : buttonTable) {
    if (sdlButton == button) {
      return padBit(padButton);
    }
  }
  return 0;
}

// SDL's axes run from -32768 to 32767, so 32767 gives exactly 1, while -32768 would give about
// -1.00003 and is held at -1.
float axisTravel(Sint16 value) {
  return std::max(-1.0f, static_cast<float>(value) / 32767.0f);
}

}  // namespace

SdlGamepad::SdlGamepad() : ready_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
  if (ready_) {
    SDL_AddEventWatch(watchEvent, this);
  }
}

SdlGamepad::~SdlGamepad() {
  if (ready_) {
    // The watch goes first, so that no new event reaches the pad while it is torn down. SDL finds
    // it by the same function and pointer that were registered.
    SDL_DelEventWatch(watchEvent, this);
    closeController();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
}

int SdlGamepad::watchEvent(void* self, SDL_Event* event) {
  auto& pad = *static_cast<SdlGamepad*>(self);
  switch (event->type) {
    case SDL_CONTROLLERBUTTONDOWN:
      // instance_ is -1 while no pad is open, which matches no real device, and presses on other
      // pads are ignored.
      if (event->cbutton.which == pad.instance_.load()) {
        pad.pressed_.fetch_or(bitOfButton(event->cbutton.button));
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      pad.lookForController_ = true;
      break;
    case SDL_WINDOWEVENT:
      // Presses count only while the window has the focus: those from before it went, and those
      // from while it was away (SDL passes them on when told to), are dropped as it goes and
      // comes back.
      if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        pad.pressed_ = 0;
      }
      break;
    default:
      break;
  }
  return 0;
}

void SdlGamepad::openFirstController() {
  const int count = SDL_NumJoysticks();
  // A joystick without a mapping, or a controller that fails to open, is passed over for the next
  // index.
  for (int index = 0; index < count && controller_ == nullptr; ++index) {
    if (SDL_IsGameController(index)) {
      controller_ = SDL_GameControllerOpen(index);
    }
  }
  if (controller_ != nullptr) {
    instance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
  }
}

void SdlGamepad::closeController() {
  if (controller_ != nullptr) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  instance_ = -1;
  pressed_ = 0;
}

void SdlGamepad::forgetPresses() {
  pressed_ = 0;
}

PadState SdlGamepad::readPad() {
  if (!ready_) {
    return {};
  }
  if (controller_ != nullptr && !SDL_GameControllerGetAttached(controller_)) {
    closeController();
    // A pad that was already plugged in sends no new added event, so the search has to be asked
    // for here.
    lookForController_ = true;
  }
  // The flag is cleared before the search, so a pad added during it sets the flag again and the
  // next read looks once more.
  if (controller_ == nullptr && lookForController_.exchange(false)) {
    openFirstController();
  }
  if (controller_ == nullptr) {
    return {};
  }
  PadState state;
  state.connected = true;
  state.leftX = axisTravel(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
  state.leftY = axisTravel(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
  // A button tapped between two reads has its bit here though SDL reports it as up below; it shows
  // in this read and not in the next.
  state.buttons = pressed_.exchange(0);
  for (const auto& [sdlButton, padButton] : buttonTable) {
    if (SDL_GameControllerGetButton(controller_, sdlButton) != 0) {
      state.buttons |= padBit(padButton);
    }
  }
  return state;
}

}  // namespace rollwisp::sdl
