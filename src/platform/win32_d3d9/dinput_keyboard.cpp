#include "dinput_keyboard.hpp"

#include <windows.h>

#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "com_handle.hpp"
#include "win32_handles.hpp"

namespace rollwisp::win32_d3d9 {

namespace {

// Key events kept by the device between two reads.
constexpr DWORD bufferedEvents = 64;
constexpr std::uint32_t keyCount = 256;
constexpr std::uint8_t downBit = 0x80;
constexpr std::uint8_t altKeys[] = {DIK_LMENU, DIK_RMENU};

bool isDown(const std::uint8_t* state, std::uint32_t key) {
  return (state[key] & downBit) != 0;
}

// The state read is the keyboard at this moment, as DirectInput gives it. One thing is added from
// the device's buffer of key events since the last read: a key that this read shows gone down
// brings the Alt keys that were down as it went down, so Alt let go within a frame of Enter's
// press still makes Alt+Enter. Nothing else: a key pressed and released between two reads is not
// seen, and holding Enter while Alt goes down is still no Alt+Enter.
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
    const HRESULT result = device_->Acquire();
    if (SUCCEEDED(result)) {
      // The events from now on move the keys from where they are now.
      drainEvents();
      if (FAILED(device_->GetDeviceState(keyCount, lastRead_))) {
        std::memset(lastRead_, 0, sizeof(lastRead_));
      }
    }
    return result;
  }
  HResult unacquire() override { return device_->Unacquire(); }
  HResult getDeviceState(std::uint32_t size, std::uint8_t* state) override {
    // The events first, then the state: an event that comes in between is in the state already
    // and in the next read's events, where it changes nothing that read shows.
    const DWORD count = size == keyCount ? drainEvents() : 0;
    const HRESULT result = device_->GetDeviceState(size, state);
    if (FAILED(result) || size != keyCount) {
      return result;
    }
    std::uint8_t read[keyCount];
    std::memcpy(read, state, keyCount);
    addAltOfPresses(count, state);
    std::memcpy(lastRead_, read, keyCount);
    return result;
  }

 private:
  // Takes the buffered events into events_; returns how many. None once the buffer overflowed:
  // the oldest are lost, and with them where Alt was.
  DWORD drainEvents() {
    DWORD count = bufferedEvents;
    const HRESULT result = device_->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events_, &count, 0);
    return result == DI_OK ? count : 0;
  }

  void addAltOfPresses(DWORD count, std::uint8_t* state) const {
    // Alt as the last read found it, then as the events move it.
    bool altDown[2] = {isDown(lastRead_, DIK_LMENU), isDown(lastRead_, DIK_RMENU)};
    bool altAtPress[keyCount][2] = {};
    for (DWORD i = 0; i < count; ++i) {
      const DWORD key = events_[i].dwOfs;
      if (key >= keyCount) {
        continue;
      }
      const bool pressed = (events_[i].dwData & downBit) != 0;
      if (key == DIK_LMENU || key == DIK_RMENU) {
        altDown[key == DIK_RMENU] = pressed;
      } else if (pressed) {
        altAtPress[key][0] = altDown[0];
        altAtPress[key][1] = altDown[1];
      }
    }
    for (std::uint32_t key = 0; key < keyCount; ++key) {
      // Only a press that this read shows: down now, up at the last read.
      if (!isDown(state, key) || isDown(lastRead_, key)) {
        continue;
      }
      for (std::size_t alt = 0; alt < 2; ++alt) {
        if (altAtPress[key][alt]) {
          state[altKeys[alt]] |= downBit;
        }
      }
    }
  }

  ComHandle<IDirectInputDevice8A> device_;
  DIDEVICEOBJECTDATA events_[bufferedEvents] = {};
  // The state as the last read got it from DirectInput, before anything was added.
  std::uint8_t lastRead_[keyCount] = {};
};

class DirectInputSystem final : public InputSystem {
 public:
  explicit DirectInputSystem(IDirectInput8A* input) : input_(input) {}

  HResult createKeyboard(std::unique_ptr<KeyboardDevice>& device) override {
    IDirectInputDevice8A* created = nullptr;
    const HRESULT result = input_->CreateDevice(GUID_SysKeyboard, &created, nullptr);
    // The pointer decides, not the result: if nothing was created, device keeps its old value.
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

// Gives 0 when no key types the character. The high byte of VkKeyScanA holds the shift state and
// is masked off: on a US layout '?' gives 0x01BF, key 0xBF, scan code 0x35, the same as '/'.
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
