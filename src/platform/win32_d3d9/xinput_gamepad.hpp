#pragma once
// The gamepad source on Windows: XInput's first connected pad, whose layout is the standard one.
// XInput comes from the newest of its system DLLs there is (1.4 from Windows 8, 1.3 with the
// DirectX runtime, 9.1.0 from Vista), loaded when the program starts, so that the program itself
// needs none of them. The presses in XInput's keystroke queue (which 9.1.0 lacks) count as well,
// so a press shorter than a frame acts where the platform queues it; Wine's XInput does not, and
// tells only what is held when it is asked.

#include <windows.h>

#include <xinput.h>

#include <cstdint>

#include "input/gamepad_source.hpp"

namespace rollwisp::win32_d3d9 {

// The state XInput reports, in the standard layout: its stick's y grows upwards, ours towards the
// player; its triggers count as held past XInput's own threshold.
PadState padStateOf(const XINPUT_GAMEPAD& gamepad);
// The button of a keystroke's virtual key (VK_PAD_...); 0 for the sticks' directions.
std::uint32_t padBitOfKeystroke(WORD virtualKey);

class XInputGamepad final : public GamepadSource {
 public:
  XInputGamepad();
  ~XInputGamepad() override;
  XInputGamepad(const XInputGamepad&) = delete;
  XInputGamepad& operator=(const XInputGamepad&) = delete;

  PadState readPad() override;
  void forgetPresses() override;

 private:
  using GetState = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);
  using GetKeystroke = DWORD(WINAPI*)(DWORD, DWORD, XINPUT_KEYSTROKE*);

  // The buttons of the key-down strokes queued for the pad in use, which leaves the queue empty.
  std::uint32_t takeKeystrokes();

  HMODULE library_ = nullptr;
  GetState getState_ = nullptr;
  GetKeystroke getKeystroke_ = nullptr;
  // The slot of the pad in use, or none.
  int user_ = -1;
  // The slot looked at next while no pad is in use.
  DWORD nextSlot_ = 0;
};

}  // namespace rollwisp::win32_d3d9
