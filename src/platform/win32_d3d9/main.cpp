// The Windows program: the Win32, Direct3D 9 and DirectInput 8 services (with XInput's gamepad
// behind the keyboard) handed to the portable entry point.

#include <windows.h>

#include "app/platform.hpp"
#include "d3d9_graphics_platform.hpp"
#include "dinput_keyboard.hpp"
#include "input/gamepad_keyboard.hpp"
#include "win32_clock.hpp"
#include "win32_handles.hpp"
#include "win32_window_system.hpp"
#include "xinput_gamepad.hpp"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int showCommand) {
  using namespace rollwisp::win32_d3d9;
  Win32WindowSystem window;
  D3d9GraphicsPlatform graphics;
  DirectInputKeyboardSource directInputKeyboard;
  // A gamepad's keys reach the program with the keyboard's.
  XInputGamepad gamepad;
  rollwisp::GamepadKeyboardSource keyboard(directInputKeyboard, gamepad);
  Win32Clock clock;
  const rollwisp::Platform platform{window, graphics, keyboard, clock};
  return rollwisp::winMain(platform, toInstanceHandle(instance), showCommand);
}
