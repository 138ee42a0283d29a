/*
 * Translates SDL's view of the keyboard into the DirectInput key codes that the program uses. A
 * scancode names a key by its place and a keycode by what the layout types there; the table is
 * keyed by scancode, so a translated key keeps its place whatever the layout. Looking up a
 * character therefore takes two steps: SDL's current layout gives the scancode, then the table
 * gives the key code. A key that either step does not know comes out as noKeyCode.
 */
#include "sdl_keyboard.hpp"

#include <SDL.h>

#include <utility>

#include "input/key_codes.hpp"

namespace rollwisp::sdl {

namespace {

// SDL scancodes and the DirectInput key codes of the same keys.
constexpr std::pair<SDL_Scancode, KeyCode> keyTable[] = {
    {SDL_SCANCODE_ESCAPE, keyEscape},
    {SDL_SCANCODE_1, key1},
    {SDL_SCANCODE_2, key2},
    {SDL_SCANCODE_3, key3},
    {SDL_SCANCODE_4, key4},
    {SDL_SCANCODE_5, key5},
    {SDL_SCANCODE_6, key6},
    {SDL_SCANCODE_7, key7},
    {SDL_SCANCODE_8, key8},
    {SDL_SCANCODE_9, key9},
    {SDL_SCANCODE_0, key0},
    {SDL_SCANCODE_MINUS, keyMinus},
    {SDL_SCANCODE_EQUALS, keyEquals},
    {SDL_SCANCODE_BACKSPACE, keyBackspace},
    {SDL_SCANCODE_TAB, keyTab},
    {SDL_SCANCODE_Q, keyQ},
    {SDL_SCANCODE_W, keyW},
    {SDL_SCANCODE_E, keyE},
    {SDL_SCANCODE_R, keyR},
    {SDL_SCANCODE_T, keyT},
    {SDL_SCANCODE_Y, keyY},
    {SDL_SCANCODE_U, keyU},
    {SDL_SCANCODE_I, keyI},
    {SDL_SCANCODE_O, keyO},
    {SDL_SCANCODE_P, keyP},
    {SDL_SCANCODE_LEFTBRACKET, keyLeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, keyRightBracket},
    {SDL_SCANCODE_RETURN, keyReturn},
    {SDL_SCANCODE_LCTRL, keyLeftControl},
    {SDL_SCANCODE_A, keyA},
    {SDL_SCANCODE_S, keyS},
    {SDL_SCANCODE_D, keyD},
    {SDL_SCANCODE_F, keyF},
    {SDL_SCANCODE_G, keyG},
    {SDL_SCANCODE_H, keyH},
    {SDL_SCANCODE_J, keyJ},
    {SDL_SCANCODE_K, keyK},
    {SDL_SCANCODE_L, keyL},
    {SDL_SCANCODE_SEMICOLON, keySemicolon},
    {SDL_SCANCODE_APOSTROPHE, keyApostrophe},
    {SDL_SCANCODE_GRAVE, keyGrave},
    {SDL_SCANCODE_LSHIFT, keyLeftShift},
    {SDL_SCANCODE_BACKSLASH, keyBackslash},
    {SDL_SCANCODE_NONUSHASH, keyBackslash},
    {SDL_SCANCODE_Z, keyZ},
    {SDL_SCANCODE_X, keyX},
    {SDL_SCANCODE_C, keyC},
    {SDL_SCANCODE_V, keyV},
    {SDL_SCANCODE_B, keyB},
    {SDL_SCANCODE_N, keyN},
    {SDL_SCANCODE_M, keyM},
    {SDL_SCANCODE_COMMA, keyComma},
    {SDL_SCANCODE_PERIOD, keyPeriod},
    {SDL_SCANCODE_SLASH, keySlash},
    {SDL_SCANCODE_RSHIFT, keyRightShift},
    {SDL_SCANCODE_KP_MULTIPLY, keyPadMultiply},
    {SDL_SCANCODE_LALT, keyLeftAlt},
    {SDL_SCANCODE_SPACE, keySpace},
    {SDL_SCANCODE_CAPSLOCK, keyCapsLock},
    {SDL_SCANCODE_F1, keyF1},
    {SDL_SCANCODE_F2, keyF2},
    {SDL_SCANCODE_F3, keyF3},
    {SDL_SCANCODE_F4, keyF4},
    {SDL_SCANCODE_F5, keyF5},
    {SDL_SCANCODE_F6, keyF6},
    {SDL_SCANCODE_F7, keyF7},
    {SDL_SCANCODE_F8, keyF8},
    {SDL_SCANCODE_F9, keyF9},
    {SDL_SCANCODE_F10, keyF10},
    {SDL_SCANCODE_NUMLOCKCLEAR, keyNumLock},
    {SDL_SCANCODE_SCROLLLOCK, keyScrollLock},
    {SDL_SCANCODE_KP_7, keyPad7},
    {SDL_SCANCODE_KP_8, keyPad8},
    {SDL_SCANCODE_KP_9, keyPad9},
    {SDL_SCANCODE_KP_MINUS, keyPadMinus},
    {SDL_SCANCODE_KP_4, keyPad4},
    {SDL_SCANCODE_KP_5, keyPad5},
    {SDL_SCANCODE_KP_6, keyPad6},
    {SDL_SCANCODE_KP_PLUS, keyPadPlus},
    {SDL_SCANCODE_KP_1, keyPad1},
    {SDL_SCANCODE_KP_2, keyPad2},
    {SDL_SCANCODE_KP_3, keyPad3},
    {SDL_SCANCODE_KP_0, keyPad0},
    {SDL_SCANCODE_KP_PERIOD, keyPadPeriod},
    {SDL_SCANCODE_NONUSBACKSLASH, keyOem102},
    {SDL_SCANCODE_F11, keyF11},
    {SDL_SCANCODE_F12, keyF12},
    {SDL_SCANCODE_F13, keyF13},
    {SDL_SCANCODE_F14, keyF14},
    {SDL_SCANCODE_F15, keyF15},
    {SDL_SCANCODE_INTERNATIONAL2, keyKana},
    {SDL_SCANCODE_INTERNATIONAL1, keyAbntC1},
    {SDL_SCANCODE_INTERNATIONAL4, keyConvert},
    {SDL_SCANCODE_INTERNATIONAL5, keyNoConvert},
    {SDL_SCANCODE_INTERNATIONAL3, keyYen},
    {SDL_SCANCODE_KP_EQUALS, keyPadEquals},
    {SDL_SCANCODE_AUDIOPREV, keyPreviousTrack},
    {SDL_SCANCODE_AUDIONEXT, keyNextTrack},
    {SDL_SCANCODE_KP_ENTER, keyPadEnter},
    {SDL_SCANCODE_RCTRL, keyRightControl},
    {SDL_SCANCODE_MUTE, keyMute},
    {SDL_SCANCODE_AUDIOMUTE, keyMute},
    {SDL_SCANCODE_CALCULATOR, keyCalculator},
    {SDL_SCANCODE_AUDIOPLAY, keyPlayPause},
    {SDL_SCANCODE_AUDIOSTOP, keyMediaStop},
    {SDL_SCANCODE_VOLUMEDOWN, keyVolumeDown},
    {SDL_SCANCODE_VOLUMEUP, keyVolumeUp},
    {SDL_SCANCODE_AC_HOME, keyWebHome},
    {SDL_SCANCODE_KP_COMMA, keyPadComma},
    {SDL_SCANCODE_KP_DIVIDE, keyPadDivide},
    {SDL_SCANCODE_PRINTSCREEN, keyPrintScreen},
    {SDL_SCANCODE_RALT, keyRightAlt},
    {SDL_SCANCODE_PAUSE, keyPause},
    {SDL_SCANCODE_HOME, keyHome},
    {SDL_SCANCODE_UP, keyUp},
    {SDL_SCANCODE_PAGEUP, keyPageUp},
    {SDL_SCANCODE_LEFT, keyLeft},
    {SDL_SCANCODE_RIGHT, keyRight},
    {SDL_SCANCODE_END, keyEnd},
    {SDL_SCANCODE_DOWN, keyDown},
    {SDL_SCANCODE_PAGEDOWN, keyPageDown},
    {SDL_SCANCODE_INSERT, keyInsert},
    {SDL_SCANCODE_DELETE, keyDelete},
    {SDL_SCANCODE_LGUI, keyLeftWindows},
    {SDL_SCANCODE_RGUI, keyRightWindows},
    {SDL_SCANCODE_APPLICATION, keyApps},
    {SDL_SCANCODE_POWER, keyPower},
    {SDL_SCANCODE_SLEEP, keySleep},
    {SDL_SCANCODE_AC_SEARCH, keyWebSearch},
    {SDL_SCANCODE_AC_BOOKMARKS, keyWebFavorites},
    {SDL_SCANCODE_AC_REFRESH, keyWebRefresh},
    {SDL_SCANCODE_AC_STOP, keyWebStop},
    {SDL_SCANCODE_AC_FORWARD, keyWebForward},
    {SDL_SCANCODE_AC_BACK, keyWebBack},
    {SDL_SCANCODE_COMPUTER, keyMyComputer},
    {SDL_SCANCODE_MAIL, keyMail},
    {SDL_SCANCODE_MEDIASELECT, keyMediaSelect},
};

}  // namespace

// Searches the table from the top and returns the first match. Two scancodes can share a key code:
// SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH both give keyBackslash, and SDL_SCANCODE_MUTE
// and SDL_SCANCODE_AUDIOMUTE both give keyMute. A key code therefore does not always lead back to
// one scancode, and code that tracks keys by key code sees such a pair as one key.
KeyCode keyCodeOfScancode(SDL_Scancode scancode) {
  for (const auto& [key, code] : keyTable) {
    if (key == scancode) {
      return code;
    }
  }
  // Reached for a scancode without a row, such as SDL_SCANCODE_F16, so callers must be ready for
  // noKeyCode.
  return noKeyCode;
}

// SDL knows only this program's own windows, so the handle is null while another program has the
// keyboard. It is the SDL_Window pointer itself, and can be compared directly with a handle made
// from the same pointer.
WindowHandle SdlKeyboardSource::foregroundWindow() {
  return reinterpret_cast<WindowHandle>(SDL_GetKeyboardFocus());
}

// The answer holds for the layout in use at the call, so a stored one can go stale when the layout
// changes. For 'a' a US layout gives keyA, while a French AZERTY layout, which types a at the
// place of the US Q, gives keyQ. SDL's keycodes for letters are the lower-case characters, so 'A'
// finds no key.
std::uint8_t SdlKeyboardSource::keyCodeTyping(char character) {
  // SDL knows only what each key types without Shift. Most layouts that need Shift for + put
  // it on the key of =, as the US one does.
  SDL_Scancode scancode = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(character));
  // On a US layout the first lookup of + fails and the second finds the = key, so the result is
  // keyEquals. On a German layout + has a key of its own, at SDL_SCANCODE_RIGHTBRACKET, and this
  // step is skipped.
  if (scancode == SDL_SCANCODE_UNKNOWN && character == '+') {
    scancode = SDL_GetScancodeFromKey(SDLK_EQUALS);
  }
  // A scancode that SDL does know can still end as noKeyCode when the table has no row for it.
  return scancode != SDL_SCANCODE_UNKNOWN ? keyCodeOfScancode(scancode) : noKeyCode;
}

}  // namespace rollwisp::sdl
