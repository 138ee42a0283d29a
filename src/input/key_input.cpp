#include "input/key_input.hpp"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace rollwisp {

namespace {

constexpr std::uint32_t stateSize = 256;
constexpr std::uint8_t downBit = 0x80;
// Reads are tried this often in all, whatever they fail with, so that a device that keeps
// losing its input right after each acquisition cannot hold the frame; then poll gives up for
// the frame, as after a failed re-acquisition.
constexpr int readAttempts = 3;

KeyboardSource* keyboardSource = nullptr;
bool made = false;

void destroyAtExit() {
  KeyInput::instance().destroy();
}

}  // namespace

KeyInput& KeyInput::instance() {
  static KeyInput keyboard;
  if (!made) {
    made = true;
    std::atexit(destroyAtExit);
  }
  return keyboard;
}

void KeyInput::setSource(KeyboardSource* source) {
  keyboardSource = source;
}

KeyCode KeyInput::keyTyping(char character) {
  return keyboardSource != nullptr ? keyboardSource->keyCodeTyping(character) : noKeyCode;
}

void KeyInput::resetForTests() {
  KeyInput& keyboard = instance();
  keyboard.destroy();
  std::memset(keyboard.buffers, 0, sizeof(keyboard.buffers));
  keyboard.current = keyboard.buffers[0];
  keyboard.previous = keyboard.buffers[1];
  keyboardSource = nullptr;
}

bool KeyInput::create() {
  if (keyboardSource == nullptr) {
    return false;
  }
  const InstanceHandle module = keyboardSource->moduleHandle();
  const WindowHandle window = keyboardSource->foregroundWindow();
  // What was created stays in its field for poll to release.
  if (failed(keyboardSource->createInput(module, directInputVersion, directInput)) ||
      directInput == nullptr) {
    return false;
  }
  if (failed(directInput->createKeyboard(keyboardDevice)) || keyboardDevice == nullptr) {
    return false;
  }
  if (failed(keyboardDevice->setDataFormat()) ||
      failed(keyboardDevice->setCooperativeLevel(
          window, cooperativeNonExclusive | cooperativeForeground)) ||
      failed(keyboardDevice->acquire())) {
    return false;
  }
  std::memset(buffers, 0, sizeof(buffers));
  return true;
}

void KeyInput::destroy() {
  if (keyboardDevice != nullptr) {
    keyboardDevice->unacquire();
    keyboardDevice.reset();
  }
  directInput.reset();
}

void KeyInput::poll() {
  if ((directInput == nullptr || keyboardDevice == nullptr) && !create()) {
    destroy();
    return;
  }
  std::swap(current, previous);
  HResult result = keyboardDevice->getDeviceState(stateSize, current);
  for (int reads = 1; failed(result); ++reads) {
    if (reads == readAttempts) {
      return;
    }
    // Another window has the foreground when acquisition fails: try again next frame.
    if ((result == inputLost || result == notAcquired) && failed(keyboardDevice->acquire())) {
      return;
    }
    result = keyboardDevice->getDeviceState(stateSize, current);
  }
}

bool KeyInput::isDown(KeyCode key) const {
  return (current[key] & downBit) != 0;
}

bool KeyInput::wasPressed(KeyCode key) const {
  return (current[key] & downBit) != 0 && (previous[key] & downBit) == 0;
}

}  // namespace rollwisp
