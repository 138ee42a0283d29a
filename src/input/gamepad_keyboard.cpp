/*
 * Wraps the platform's keyboard in layers: createInput wraps the input system it gets, that
 * system's createKeyboard wraps the device it gets, and the device's getDeviceState adds the pad's
 * keys. The other calls pass straight through. Both inner wrappers own what they wrap but hold the
 * pad by reference, so it must outlive them.
 */
#include "input/gamepad_keyboard.hpp"

#include <utility>

#include "input/gamepad_keys.hpp"

namespace rollwisp {

namespace {

constexpr std::uint32_t keyboardStateSize = 256;

class GamepadKeyboardDevice final : public KeyboardDevice {
 public:
  GamepadKeyboardDevice(std::unique_ptr<KeyboardDevice> keyboard, GamepadSource& pad)
      : keyboard_(std::move(keyboard)), pad_(pad) {}

  HResult setDataFormat() override { return keyboard_->setDataFormat(); }
  HResult setCooperativeLevel(WindowHandle window, std::uint32_t flags) override {
    return keyboard_->setCooperativeLevel(window, flags);
  }
  HResult acquire() override { return keyboard_->acquire(); }
  HResult unacquire() override { return keyboard_->unacquire(); }

  HResult getDeviceState(std::uint32_t size, std::uint8_t* state) override {
    const HResult result = keyboard_->getDeviceState(size, state);
    // KeyInput's poll acquires and reads again after these codes, so kept presses go before that
    // retry could merge them.
    if (result == inputLost || result == notAcquired) {
      pad_.forgetPresses();
    } else if (!failed(result) && size == keyboardStateSize) {
      // mergePadKeys indexes by key code, hence the size test. With d-pad up, a W byte of 0x00
      // becomes 0x80.
      mergePadKeys(pad_.readPad(), state);
    }
    return result;
  }

 private:
  std::unique_ptr<KeyboardDevice> keyboard_;
  GamepadSource& pad_;
};

class GamepadInputSystem final : public InputSystem {
 public:
  GamepadInputSystem(std::unique_ptr<InputSystem> input, GamepadSource& pad)
      : input_(std::move(input)), pad_(pad) {}

  HResult createKeyboard(std::unique_ptr<KeyboardDevice>& device) override {
    std::unique_ptr<KeyboardDevice> keyboard;
    const HResult result = input_->createKeyboard(keyboard);
    // The pointer decides, not the result: when no keyboard was made, the caller's device stays as
    // it was.
    if (keyboard != nullptr) {
      device = std::make_unique<GamepadKeyboardDevice>(std::move(keyboard), pad_);
    }
    return result;
  }

 private:
  std::unique_ptr<InputSystem> input_;
  GamepadSource& pad_;
};

}  // namespace

InstanceHandle GamepadKeyboardSource::moduleHandle() {
  return keyboard_.moduleHandle();
}

WindowHandle GamepadKeyboardSource::foregroundWindow() {
  return keyboard_.foregroundWindow();
}

HResult GamepadKeyboardSource::createInput(InstanceHandle instance, std::uint32_t version,
                                           std::unique_ptr<InputSystem>& input) {
  std::unique_ptr<InputSystem> keyboardInput;
  const HResult result = keyboard_.createInput(instance, version, keyboardInput);
  // Left unset without an input system; KeyInput's create tests for null even after success.
  if (keyboardInput != nullptr) {
    input = std::make_unique<GamepadInputSystem>(std::move(keyboardInput), pad_);
  }
  return result;
}

std::uint8_t GamepadKeyboardSource::keyCodeTyping(char character) {
  return keyboard_.keyCodeTyping(character);
}

}  // namespace rollwisp
