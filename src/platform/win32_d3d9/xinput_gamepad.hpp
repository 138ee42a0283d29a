#pragma once
// The gamepad source on Windows: XInput's first connected pad, whose layout is the standard one.
// XInput comes from the newest of its system DLLs there is (1.4 from Windows 8, 1.3 with the
// DirectX runtime, 9.1.0 from Vista), loaded when the program starts, so that the program itself
// needs none of them. Only what is held when it is asked counts, as with DirectInput's keyboard
// here: a button pressed and released between two reads is not seen at all.

#include <windows.h>

#include <xinput.h>

#include "input/gamepad_source.hpp"

namespace rollwisp::win32_d3d9 {

// The state XInput reports, in the standard layout: its stick's y grows upwards, ours towards the
// player; its triggers count as held past XInput's own threshold.
PadState padStateOf(const XINPUT_GAMEPAD& gamepad);

class XInputGamepad final : public GamepadSource {
 public:
  XInputGamepad();
  ~XInputGamepad() override;
  XInputGamepad(const XInputGamepad&) = delete;
  XInputGamepad& operator=(const XInputGamepad&) = delete;

  PadState readPad() override;
  // Keeps none.
  void forgetPresses() override {}

 private:
  using GetState = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

  HMODULE library_ = nullptr;
  GetState getState_ = nullptr;
  // The slot of the pad in use, or none.
  int user_ = -1;
  // The slot looked at next while no pad is in use.
  DWORD nextSlot_ = 0;
};

}  // namespace rollwisp::win32_d3d9
