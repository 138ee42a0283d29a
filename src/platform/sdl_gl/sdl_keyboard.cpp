/*
 * Presents SDL's keyboard as a polled device that fills a table of 256 key bytes.
 * SdlKeyboardSource creates the input system, which creates the keyboard device. The caller sets
 * the cooperative level, acquires the device and then reads its state repeatedly, acquiring again
 * after a loss of focus. Two sources feed each read: SDL's current key state, and the presses that
 * an event watch has gathered since the previous read. keyTable links SDL scancodes to key codes
 * for both the reads and the character lookup.
 */
#include "sdl_keyboard.hpp"

#include <SDL.h>

#include <bitset>
#include <cstring>
#include <utility>

#include "input/key_codes.hpp"

namespace rollwisp::sdl_gl {

namespace {

// SDL scancodes and the DirectInput key codes of the same keys.
constexpr std::pair<SDL_Scancode, KeyCode> keyTable[] = {
    {SDL_SCANCODE_ESCAPE, keyEscape},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, keyMinus},
    {SDL_SCANCODE_EQUALS, keyEquals},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, keyW},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, keyT},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, keyReturn},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, keyA},
    {SDL_SCANCODE_S, keyS},
    {SDL_SCANCODE_D, keyD},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, keyH},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, keyLeftAlt},
    {SDL_SCANCODE_SPACE, keySpace},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, keyPadMinus},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, keyPadPlus},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},
    {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90},
    {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_MUTE, 0xA0},
    {SDL_SCANCODE_AUDIOMUTE, 0xA0},
    {SDL_SCANCODE_CALCULATOR, 0xA1},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_AC_HOME, 0xB2},
    {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, keyRightAlt},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, keyUp},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, keyLeft},
    {SDL_SCANCODE_RIGHT, keyRight},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, keyDown},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE},
    {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_AC_SEARCH, 0xE5},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xE6},
    {SDL_SCANCODE_AC_REFRESH, 0xE7},
    {SDL_SCANCODE_AC_STOP, 0xE8},
    {SDL_SCANCODE_AC_FORWARD, 0xE9},
    {SDL_SCANCODE_AC_BACK, 0xEA},
    {SDL_SCANCODE_COMPUTER, 0xEB},
    {SDL_SCANCODE_MAIL, 0xEC},
    {SDL_SCANCODE_MEDIASELECT, 0xED},
};

// One byte for each possible 8-bit key code, so any code in keyTable is a valid index into the
// state.
constexpr std::uint32_t keyboardStateSize = 256;
constexpr HResult invalidParameter = static_cast<HResult>(0x80070057);

// Acquired only while the cooperative window holds the keyboard focus, and lost with it, as a
// foreground device is. A key that went down since the last read is down in this read even if it
// is up again: a tap shorter than a frame still counts, once.
class SdlKeyboardDevice final : public KeyboardDevice {
 public:
  // SDL holds on to this pointer until the destructor removes the watch, so the object must stay
  // at one address; that is why copying is deleted.
  SdlKeyboardDevice() { SDL_AddEventWatch(watchKeys, this); }
  ~SdlKeyboardDevice() override { SDL_DelEventWatch(watchKeys, this); }
  SdlKeyboardDevice(const SdlKeyboardDevice&) = delete;
  SdlKeyboardDevice& operator=(const SdlKeyboardDevice&) = delete;

  HResult setDataFormat() override { return okResult; }

  // Only the foreground flag is looked at. The window serves both the focus test and the filter on
  // key events, and takes effect at the next of either.
  HResult setCooperativeLevel(WindowHandle window, std::uint32_t flags) override {
    window_ = reinterpret_cast<SDL_Window*>(window);
    foreground_ = (flags & cooperativeForeground) != 0;
    return okResult;
  }

  HResult acquire() override {
    if (!hasFocus()) {
      return notAcquired;
    }
    // Presses gathered before a fresh acquisition are dropped. Acquiring a device that is already
    // acquired keeps them, so a caller may do so between reads without losing a short tap.
    if (!acquired_) {
      pressed_.reset();
    }
    acquired_ = true;
    return okResult;
  }

  HResult unacquire() override {
    acquired_ = false;
    return okResult;
  }

  // The arguments are checked before the acquisition state. The first read after the focus has
  // gone returns inputLost and drops the acquisition; further reads return notAcquired until
  // acquire succeeds. The caller's buffer is written only on success.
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
    // Bytes are only ever set in this loop, not cleared, so two scancodes can share a code:
    // backslash and the non-US hash key both map to 0x2B, and either one marks it as down.
    for (const auto& [scancode, code] : keyTable) {
      // If W goes down and up between two reads, keys[scancode] is already 0, but its bit in
      // pressed_ still reports it. The comparison with keyCount keeps the index inside SDL's
      // array.
      if ((scancode < keyCount && keys[scancode] != 0) || pressed_.test(scancode)) {
        // DirectInput marks a key as down with the high bit of its byte.
        state[code] = 0x80;
      }
    }
    // Cleared only after a successful read, so the next one reports a released key as up.
    pressed_.reset();
    return okResult;
  }

 private:
  // Runs as SDL queues each event, inside the event pump on the thread that polls.
  static int SDLCALL watchKeys(void* device, SDL_Event* event) {
    auto& keyboard = *static_cast<SdlKeyboardDevice*>(device);
    // Auto-repeat events are skipped, since a held key already shows in SDL's state and a repeat
    // is not a new press. With no window set, presses from any window count. The range check keeps
    // bitset::set from throwing.
    if (event->type == SDL_KEYDOWN && keyboard.acquired_ && event->key.repeat == 0 &&
        (keyboard.window_ == nullptr || event->key.windowID == SDL_GetWindowID(keyboard.window_)) &&
        event->key.keysym.scancode < SDL_NUM_SCANCODES) {
      keyboard.pressed_.set(event->key.keysym.scancode);
    }
    // SDL ignores the return value of an event watch, so the event stays in the queue either way.
    return 0;
  }

  // Without the foreground flag the device counts as focused whatever window is active, so it can
  // be acquired and read in the background.
  bool hasFocus() const { return !foreground_ || SDL_GetKeyboardFocus() == window_; }

  SDL_Window* window_ = nullptr;
  bool foreground_ = false;
  bool acquired_ = false;
  // Keys that went down since the last read.
  std::bitset<SDL_NUM_SCANCODES> pressed_;
};

class SdlInputSystem final : public InputSystem {
 public:
  HResult createKeyboard(std::unique_ptr<KeyboardDevice>& device) override {
    device = std::make_unique<SdlKeyboardDevice>();
    return okResult;
  }
};

}  // namespace

InstanceHandle SdlKeyboardSource::moduleHandle() {
  return instance_;
}

// Null when none of this program's SDL windows has the keyboard focus.
WindowHandle SdlKeyboardSource::foregroundWindow() {
  return reinterpret_cast<WindowHandle>(SDL_GetKeyboardFocus());
}

// Goes from character to key under the current layout, then from key to code through keyTable. On
// a US layout '+' has no key of its own, so the lookup falls back to '=' and returns keyEquals.
// The result is 0 when no key types the character or the table lacks that key.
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

// The instance and version arguments are ignored, and creation always reports success.
HResult SdlKeyboardSource::createInput(InstanceHandle, std::uint32_t,
                                       std::unique_ptr<InputSystem>& input) {
  input = std::make_unique<SdlInputSystem>();
  return okResult;
}

}  // namespace rollwisp::sdl_gl
