/*
 * Reads the system keyboard through DirectInput 8 behind the portable input interfaces.
 * DirectInputKeyboardSource creates the input object, that object creates the keyboard device, and
 * each wrapper holds its COM pointer in a ComHandle. DirectInput expects the data format and
 * cooperative level to be set before the device is acquired and its state read. Result codes are
 * passed back unchanged, so the caller decides what to do about a lost device.
 */
#include "dinput_keyboard.hpp"

#include <windows.h>

// Must come before dinput.h, which picks its interface declarations by this value.
#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#include "com_handle.hpp"
#include "win32_handles.hpp"

namespace rollwisp::win32_d3d9 {

namespace {

class DirectInputKeyboardDevice final : public KeyboardDevice {
 public:
  explicit DirectInputKeyboardDevice(IDirectInputDevice8A* device) : device_(device) {}

  // c_dfDIKeyboard lays the state out as 256 bytes, one per key code, so getDeviceState needs a
  // size of 256.
  HResult setDataFormat() override { return device_->SetDataFormat(&c_dfDIKeyboard); }
  HResult setCooperativeLevel(WindowHandle window, std::uint32_t flags) override {
    return device_->SetCooperativeLevel(toHwnd(window), flags);
  }
  HResult acquire() override { return device_->Acquire(); }
  HResult unacquire() override { return device_->Unacquire(); }
  HResult getDeviceState(std::uint32_t size, std::uint8_t* state) override {
    return device_->GetDeviceState(size, state);
  }

 private:
  ComHandle<IDirectInputDevice8A> device_;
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
