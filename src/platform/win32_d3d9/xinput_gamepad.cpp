/*
 * Loads XInput at run time and turns the state of one connected pad into a PadState. The
 * constructor leaves library_ and getState_ either both set or both null, and readPad relies on
 * that to work without XInput. Between reads, user_ remembers the pad in use and nextSlot_ where
 * the search goes on.
 */
#include "xinput_gamepad.hpp"

#include <algorithm>
#include <utility>

namespace rollwisp::win32_d3d9 {

namespace {

// The triggers are missing here because XInput reports them as analog values, not as bits of
// wButtons; padStateOf adds them.
constexpr std::pair<WORD, PadButton> buttonTable[] = {
    {XINPUT_GAMEPAD_A, PadButton::south},
    {XINPUT_GAMEPAD_B, PadButton::east},
    {XINPUT_GAMEPAD_X, PadButton::west},
    {XINPUT_GAMEPAD_Y, PadButton::north},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, PadButton::leftShoulder},
    {XINPUT_GAMEPAD_RIGHT_SHOULDER, PadButton::rightShoulder},
    {XINPUT_GAMEPAD_BACK, PadButton::back},
    {XINPUT_GAMEPAD_START, PadButton::start},
    {XINPUT_GAMEPAD_LEFT_THUMB, PadButton::leftStick},
    {XINPUT_GAMEPAD_RIGHT_THUMB, PadButton::rightStick},
    {XINPUT_GAMEPAD_DPAD_UP, PadButton::dpadUp},
    {XINPUT_GAMEPAD_DPAD_DOWN, PadButton::dpadDown},
    {XINPUT_GAMEPAD_DPAD_LEFT, PadButton::dpadLeft},
    {XINPUT_GAMEPAD_DPAD_RIGHT, PadButton::dpadRight},
};

// From System32 only: a DLL of the same name beside the program or in the working folder is not
// the system's.
constexpr const char* libraries[] = {"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll"};

// A SHORT reaches one step further down than up: -32768 / 32767 is just below -1, so it is
// clamped, while 32767 gives exactly 1.
float axisTravel(SHORT value) {
  return std::max(-1.0f, static_cast<float>(value) / 32767.0f);
}

}  // namespace

PadState padStateOf(const XINPUT_GAMEPAD& gamepad) {
  PadState state;
  state.connected = true;
  state.leftX = axisTravel(gamepad.sThumbLX);
  state.leftY = -axisTravel(gamepad.sThumbLY);
  for (const auto& [mask, button] : buttonTable) {
    if ((gamepad.wButtons & mask) != 0) {
      state.buttons |= padBit(button);
    }
  }
  // Strictly greater: a trigger resting exactly at the threshold does not count as held.
  if (gamepad.bLeftTrigger > XINPUT_GAMEPAD_TRIGGER_THRESHOLD) {
    state.buttons |= padBit(PadButton::leftTrigger);
  }
  if (gamepad.bRightTrigger > XINPUT_GAMEPAD_TRIGGER_THRESHOLD) {
    state.buttons |= padBit(PadButton::rightTrigger);
  }
  return state;
}

XInputGamepad::XInputGamepad() {
  for (const char* name : libraries) {
    library_ = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library_ == nullptr) {
      continue;
    }
    getState_ = reinterpret_cast<GetState>(
        reinterpret_cast<void*>(GetProcAddress(library_, "XInputGetState")));
    if (getState_ != nullptr) {
      return;
    }
    // This DLL lacks the function, so it is unloaded before the next is tried. Clearing library_
    // keeps the destructor from freeing it a second time when it was the last in the list.
    FreeLibrary(library_);
    library_ = nullptr;
  }
}

XInputGamepad::~XInputGamepad() {
  if (library_ != nullptr) {
    FreeLibrary(library_);
  }
}

PadState XInputGamepad::readPad() {
  if (getState_ == nullptr) {
    return {};
  }
  XINPUT_STATE state{};
  // A pad that stops answering is dropped, and the search below starts within the same read.
  if (user_ >= 0 && getState_(static_cast<DWORD>(user_), &state) != ERROR_SUCCESS) {
    user_ = -1;
  }
  if (user_ < 0) {
    // One empty slot a read: XInput is slow to answer for a slot without a pad.
    const DWORD slot = nextSlot_;
    // Moves on before the slot is tried, so failures walk through 0, 1, 2, 3 and back to 0. After
    // a pad found in slot 2 is lost, the search resumes at 3 and comes to 2 last.
    nextSlot_ = (nextSlot_ + 1) % XUSER_MAX_COUNT;
    if (getState_(slot, &state) != ERROR_SUCCESS) {
      return {};
    }
    user_ = static_cast<int>(slot);
  }
  return padStateOf(state.Gamepad);
}

}  // namespace rollwisp::win32_d3d9
