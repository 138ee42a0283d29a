/*
 * The key code is handed down by value from source to input system to keyboard device, so a device
 * stays usable after the objects that made it are gone. Set-up calls do nothing and report
 * success; the key shows only when the state is read.
 */
#include "held_keys.hpp"

#include <cstring>

namespace rollwisp::bench {

namespace {

constexpr std::uint8_t keyDown = 0x80;

class HeldKeyboard final : public KeyboardDevice {
 public:
  explicit HeldKeyboard(std::uint8_t keyCode) : keyCode_(keyCode) {}

  HResult setDataFormat() override { return okResult; }
  HResult setCooperativeLevel(WindowHandle, std::uint32_t) override { return okResult; }
  HResult acquire() override { return okResult; }
  HResult unacquire() override { return okResult; }
  HResult getDeviceState(std::uint32_t size, std::uint8_t* state) override {
    std::memset(state, 0, size);
    // A buffer too short for the key code stays all zero: code 17 with a size of 16 reads as no
    // key held.
    if (keyCode_ < size) {
      state[keyCode_] = keyDown;
    }
    return okResult;
  }

 private:
  std::uint8_t keyCode_;
};

class HeldInput final : public InputSystem {
 public:
  explicit HeldInput(std::uint8_t keyCode) : keyCode_(keyCode) {}

  HResult createKeyboard(std::unique_ptr<KeyboardDevice>& device) override {
    device = std::make_unique<HeldKeyboard>(keyCode_);
    return okResult;
  }

 private:
  std::uint8_t keyCode_;
};

}  // namespace

HResult HeldKeys::createInput(InstanceHandle, std::uint32_t, std::unique_ptr<InputSystem>& input) {
  input = std::make_unique<HeldInput>(keyCode_);
  return okResult;
}

}  // namespace rollwisp::bench
