#include "dinput_keyboard.hpp"

#include <windows.h>

#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#include <cstring>

#include "com_handle.hpp"
#include "win32_handles.hpp"

namespace rollwisp::win32_d3d9 {

namespace {

// Key events kept by the device between two reads.
constexpr DWORD bufferedEvents = 64;
constexpr std::uint8_t downBit = 0x80;
constexpr std::uint8_t altKeys[] = {DIK_LMENU, DIK_RMENU};

// The state read is the keyboard at this moment; the device's buffer of key events since the
// last read adds what happened in between: a key that went down since is down in this read, and
// so is an Alt key that was down when it went down. Alt released within a frame of Enter's press
// still makes Alt+Enter, and a tap shorter than a frame still counts. A key that the last read
// showed down and that is released and pressed again before this one is shown up in this read
// and down in the next, so that the second press is one too.
class DirectInputKeyboardDevice final : public KeyboardDevice {
 public:
  explicit DirectInputKeyboardDevice(IDirectInputDevice8A* device) : device_(device) {}

  HResult setDataFormat() override {
    const HRESULT result = device_->SetDataFormat(&c_dfDIKeyboard);
    if (FAILED(result)) {
      return result;
    }
    // Without a buffer the reads are of the state alone.
    DIPROPDWORD property{};
    property.diph.dwSize = sizeof(DIPROPDWORD);
    property.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    property.diph.dwHow = DIPH_DEVICE;
    property.dwData = bufferedEvents;
    device_->SetProperty(DIPROP_BUFFERSIZE, &property.diph);
    return result;
  }
  HResult setCooperativeLevel(WindowHandle window, std::uint32_t flags) override {
    return device_->SetCooperativeLevel(toHwnd(window), flags);
  }
  HResult acquire() override {
    // A device acquired anew starts from the keys down now.
    std::memset(shown_, 0, sizeof(shown_));
    std::memset(held_, 0, sizeof(held_));
    std::memset(carried_, 0, sizeof(carried_));
    return device_->Acquire();
  }
  HResult unacquire() override { return device_->Unacquire(); }
  HResult getDeviceState(std::uint32_t size, std::uint8_t* state) override {
    const HRESULT result = device_->GetDeviceState(size, state);
    if (FAILED(result) || size != keyCount) {
      return result;
    }
    bool carryNow[keyCount];
    std::memcpy(carryNow, carried_, sizeof(carried_));
    std::memset(carried_, 0, sizeof(carried_));
    bool held[keyCount];
    for (std::uint32_t key = 0; key < keyCount; ++key) {
      held[key] = (state[key] & downBit) != 0;
    }
    addBufferedPresses(state);
    std::memcpy(held_, held, sizeof(held_));
    for (std::uint32_t key = 0; key < keyCount; ++key) {
      if (carried_[key]) {
        state[key] = 0;
      } else if (carryNow[key]) {
        state[key] |= downBit;
      }
      shown_[key] = (state[key] & downBit) != 0;
    }
    return result;
  }

 private:
  static constexpr std::uint32_t keyCount = 256;

  void addBufferedPresses(std::uint8_t* state) {
    DIDEVICEOBJECTDATA events[bufferedEvents];
    DWORD count = bufferedEvents;
    if (FAILED(device_->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0))) {
      return;
    }
    // Alt as it was held at the last read, then as the events move it.
    bool altDown[2] = {held_[DIK_LMENU], held_[DIK_RMENU]};
    bool released[keyCount] = {};
    for (DWORD i = 0; i < count; ++i) {
      const DWORD key = events[i].dwOfs;
      if (key >= keyCount) {
        continue;
      }
      const bool pressed = (events[i].dwData & downBit) != 0;
      if (key == DIK_LMENU || key == DIK_RMENU) {
        altDown[key == DIK_RMENU] = pressed;
      }
      if (!pressed) {
        released[key] = true;
        continue;
      }
      // Shown down, but up since or already at that read (a tap it counted): a new press.
      const bool again = shown_[key] && (released[key] || !held_[key]);
      const auto press = [&](std::uint32_t pressedKey) {
        if (again) {
          carried_[pressedKey] = true;
        } else {
          state[pressedKey] |= downBit;
        }
      };
      press(key);
      for (const std::uint8_t alt : altKeys) {
        if (altDown[alt == DIK_RMENU]) {
          press(alt);
        }
      }
    }
  }

  ComHandle<IDirectInputDevice8A> device_;
  // Keys the last read showed down, those held at that read, and keys to show down in the next
  // read only.
  bool shown_[keyCount] = {};
  bool held_[keyCount] = {};
  bool carried_[keyCount] = {};
};

class DirectInputSystem final : public InputSystem {
 public:
  explicit DirectInputSystem(IDirectInput8A* input) : input_(input) {}

  HResult createKeyboard(std::unique_ptr<KeyboardDevice>& device) override {
    IDirectInputDevice8A* created = nullptr;
    const HRESULT result = input_->CreateDevice(GUID_SysKeyboard, &created, nullptr);
    if (created != nullptr) {
      device = std::make_unique<DirectInputKeyboardDevice>(created);
    }
    return result;
  }

 private:
  ComHandle<IDirectInput8A> input_;
};

}  // namespace

InstanceHandle DirectInputKeyboardSource::moduleHandle() {
  return toInstanceHandle(GetModuleHandleA(nullptr));
}

WindowHandle DirectInputKeyboardSource::foregroundWindow() {
  return toWindowHandle(GetForegroundWindow());
}

std::uint8_t DirectInputKeyboardSource::keyCodeTyping(char character) {
  const SHORT typed = VkKeyScanA(character);
  if (typed == -1) {
    return 0;
  }
  // The scan codes of the main keys are their DirectInput key codes.
  const UINT scanCode = MapVirtualKeyA(static_cast<UINT>(typed & 0xFF), MAPVK_VK_TO_VSC);
  return scanCode <= 0xFF ? static_cast<std::uint8_t>(scanCode) : std::uint8_t{0};
}

HResult DirectInputKeyboardSource::createInput(InstanceHandle instance, std::uint32_t version,
                                               std::unique_ptr<InputSystem>& input) {
  void* created = nullptr;
  const HRESULT result =
      DirectInput8Create(toHinstance(instance), version, IID_IDirectInput8A, &created, nullptr);
  if (created != nullptr) {
    input = std::make_unique<DirectInputSystem>(static_cast<IDirectInput8A*>(created));
  }
  return result;
}

}  // namespace rollwisp::win32_d3d9
