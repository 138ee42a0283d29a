#include "sdl_keyboard.hpp"

#include <SDL.h>

#include <bitset>
#include <cstring>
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

// The modifier keys that a key event's modifier state names.
constexpr std::pair<Uint16, SDL_Scancode> modifierKeys[] = {
    {KMOD_LSHIFT, SDL_SCANCODE_LSHIFT}, {KMOD_RSHIFT, SDL_SCANCODE_RSHIFT},
    {KMOD_LCTRL, SDL_SCANCODE_LCTRL},   {KMOD_RCTRL, SDL_SCANCODE_RCTRL},
    {KMOD_LALT, SDL_SCANCODE_LALT},     {KMOD_RALT, SDL_SCANCODE_RALT},
    {KMOD_LGUI, SDL_SCANCODE_LGUI},     {KMOD_RGUI, SDL_SCANCODE_RGUI},
};

constexpr std::uint32_t keyboardStateSize = 256;
constexpr HResult invalidParameter = static_cast<HResult>(0x80070057);
constexpr HResult invalidHandle = static_cast<HResult>(0x80070006);

class SdlKeyboardDevice;

// The device that key events go to: the last one made. A plain pointer, so that a device
// released at process exit, after everything else, finds it still there.
SdlKeyboardDevice* keyTarget = nullptr;

// Acquired only while the cooperative window holds the keyboard focus, and lost with it, as a
// foreground device is. A key that went down since the last read is down in this read even if it
// is up again: a tap shorter than a frame still counts, once. So are the modifiers that were held
// as it went down: Alt released within a frame of Enter's press still makes Alt+Enter. A key that
// the last read showed down and that is released and pressed again before this one is shown up
// in this read and down in the next, so that the second press is one too.
class SdlKeyboardDevice final : public KeyboardDevice {
 public:
  using Keys = std::bitset<SDL_NUM_SCANCODES>;

  SdlKeyboardDevice() { keyTarget = this; }
  ~SdlKeyboardDevice() override {
    if (keyTarget == this) {
      keyTarget = nullptr;
    }
  }
  SdlKeyboardDevice(const SdlKeyboardDevice&) = delete;
  SdlKeyboardDevice& operator=(const SdlKeyboardDevice&) = delete;

  HResult setDataFormat() override { return okResult; }

  HResult setCooperativeLevel(WindowHandle window, std::uint32_t flags) override {
    // As DirectInput, no foreground level without a window: while no window has the keyboard
    // (a seat whose keyboard comes later) the device is made again on each read until one has,
    // instead of being tied to no window and lost once ours gets the focus.
    if (window == nullptr && (flags & cooperativeForeground) != 0) {
      return invalidHandle;
    }
    window_ = reinterpret_cast<SDL_Window*>(window);
    foreground_ = (flags & cooperativeForeground) != 0;
    return okResult;
  }

  HResult acquire() override {
    if (!hasFocus()) {
      return notAcquired;
    }
    if (!acquired_) {
      pressed_.reset();
      carried_.reset();
      released_.reset();
      shown_.reset();
      held_.reset();
    }
    acquired_ = true;
    return okResult;
  }

  HResult unacquire() override {
    acquired_ = false;
    return okResult;
  }

  HResult getDeviceState(std::uint32_t size, std::uint8_t* state) override {
    if (size != keyboardStateSize || state == nullptr) {
      return invalidParameter;
    }
    if (!acquired_) {
      return notAcquired;
    }
    if (!hasFocus()) {
      acquired_ = false;
      return inputLost;
    }
    int keyCount = 0;
    const Uint8* keys = SDL_GetKeyboardState(&keyCount);
    std::memset(state, 0, keyboardStateSize);
    shown_.reset();
    held_.reset();
    for (const auto& [scancode, code] : keyTable) {
      const bool held = scancode < keyCount && keys[scancode] != 0;
      held_.set(scancode, held);
      if ((held || pressed_.test(scancode)) && !carried_.test(scancode)) {
        state[code] = 0x80;
        shown_.set(scancode);
      }
    }
    pressed_ = carried_;
    carried_.reset();
    released_.reset();
    return okResult;
  }

  void key(const SDL_KeyboardEvent& event) {
    if (!acquired_ || event.keysym.scancode >= SDL_NUM_SCANCODES ||
        (window_ != nullptr && event.windowID != SDL_GetWindowID(window_))) {
      return;
    }
    if (event.type == SDL_KEYUP) {
      released_.set(event.keysym.scancode);
      return;
    }
    if (event.repeat != 0) {
      return;
    }
    press(event.keysym.scancode);
    for (const auto& [modifier, scancode] : modifierKeys) {
      if ((event.keysym.mod & modifier) != 0) {
        press(scancode);
      }
    }
  }

 private:
  bool hasFocus() const { return !foreground_ || SDL_GetKeyboardFocus() == window_; }

  void press(SDL_Scancode scancode) {
    // Shown down, but up since or already at that read (a tap it counted): a new press.
    if (shown_.test(scancode) && (released_.test(scancode) || !held_.test(scancode))) {
      carried_.set(scancode);
    } else {
      pressed_.set(scancode);
    }
  }

  SDL_Window* window_ = nullptr;
  bool foreground_ = false;
  bool acquired_ = false;
  // Keys to show down in the next read, and those to show down only in the read after it.
  Keys pressed_;
  Keys carried_;
  // Keys that the last read showed down, those that were held at that read, and keys released
  // since then.
  Keys shown_;
  Keys held_;
  Keys released_;
};

class SdlInputSystem final : public InputSystem {
 public:
  HResult createKeyboard(std::unique_ptr<KeyboardDevice>& device) override {
    device = std::make_unique<SdlKeyboardDevice>();
    return okResult;
  }
};

}  // namespace

void noteKey(const SDL_KeyboardEvent& key) {
  if (keyTarget != nullptr) {
    keyTarget->key(key);
  }
}

InstanceHandle SdlKeyboardSource::moduleHandle() {
  return instance_;
}

WindowHandle SdlKeyboardSource::foregroundWindow() {
  return reinterpret_cast<WindowHandle>(SDL_GetKeyboardFocus());
}

std::uint8_t SdlKeyboardSource::keyCodeTyping(char character) {
  // SDL knows only what each key types without Shift. Most layouts that need Shift for + put
  // it on the key of =, as the US one does.
  SDL_Scancode scancode = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(character));
  if (scancode == SDL_SCANCODE_UNKNOWN && character == '+') {
    scancode = SDL_GetScancodeFromKey(SDLK_EQUALS);
  }
  for (const auto& [key, code] : keyTable) {
    if (key == scancode && scancode != SDL_SCANCODE_UNKNOWN) {
      return code;
    }
  }
  return 0;
}

HResult SdlKeyboardSource::createInput(InstanceHandle, std::uint32_t,
                                       std::unique_ptr<InputSystem>& input) {
  input = std::make_unique<SdlInputSystem>();
  return okResult;
}

}  // namespace rollwisp::sdl
