/*
 * Gives the portable input code a keyboard device whose keys come from a KeyLatch. The source
 * makes the input system and that makes the devices, all sharing the same latch and source by
 * reference. A device notes the latch's focus-loss count when acquired and compares it at each
 * read to tell whether its input is still valid.
 */
#include "latched_keyboard.hpp"

#include "win32_values.hpp"

namespace rollwisp::win32_shape {

namespace {

class LatchedKeyboardDevice final : public KeyboardDevice {
 public:
  LatchedKeyboardDevice(KeyLatch& keys, KeyboardSource& source) : keys_(keys), source_(source) {}

  // Nothing to choose: the latch writes a single layout, one byte for each key code.
  HResult setDataFormat() override { return okResult; }

  HResult setCooperativeLevel(WindowHandle window, std::uint32_t flags) override {
    const bool foreground = (flags & cooperativeForeground) != 0;
    // A foreground device needs the window whose focus it follows; KeyInput tries again later.
    if (foreground && window == nullptr) {
      return invalidHandle;
    }
    // Stored only once accepted, so a refused call leaves the earlier window and level in force.
    window_ = window;
    foreground_ = foreground;
    return okResult;
  }

  HResult acquire() override {
    if (!hasFocus()) {
      return notAcquired;
    }
    // Acquiring again while still acquired keeps the old count and the waiting presses, so a focus
    // loss in between is still reported by the next read.
    if (!acquired_) {
      keys_.forgetPresses();
      focusLossesAtAcquire_ = keys_.focusLosses();
    }
    acquired_ = true;
    return okResult;
  }

  HResult unacquire() override {
    acquired_ = false;
    return okResult;
  }

  HResult getDeviceState(std::uint32_t size, std::uint8_t* state) override {
    // The latch writes stateSize bytes without knowing the buffer's length, so any other size is
    // turned away before a press is used up.
    if (size != KeyLatch::stateSize || state == nullptr) {
      return invalidParameter;
    }
    if (!acquired_) {
      return notAcquired;
    }
    // A foreground device is lost with the focus, also when the focus is back by now.
    if (!hasFocus() || keys_.focusLosses() != focusLossesAtAcquire_) {
      // Later reads answer notAcquired until acquire succeeds. With a count of 3 at acquire and 4
      // now, the input is lost even if the window is in front again.
      acquired_ = false;
      return inputLost;
    }
    // Reading uses up the latched presses, so two devices on one latch would take taps from each
    // other.
    keys_.read(state);
    return okResult;
  }

 private:
  // A background device counts as focused whatever window is in front.
  bool hasFocus() const { return !foreground_ || source_.foregroundWindow() == window_; }

  KeyLatch& keys_;
  KeyboardSource& source_;
  WindowHandle window_ = nullptr;
  bool foreground_ = false;
  bool acquired_ = false;
  std::uint64_t focusLossesAtAcquire_ = 0;
};

class LatchedInputSystem final : public InputSystem {
 public:
  LatchedInputSystem(KeyLatch& keys, KeyboardSource& source) : keys_(keys), source_(source) {}

  HResult createKeyboard(std::unique_ptr<KeyboardDevice>& device) override {
    device = std::make_unique<LatchedKeyboardDevice>(keys_, source_);
    return okResult;
  }

 private:
  KeyLatch& keys_;
  KeyboardSource& source_;
};

}  // namespace

InstanceHandle LatchedKeyboardSource::moduleHandle() {
  return instance_;
}

HResult LatchedKeyboardSource::createInput(InstanceHandle, std::uint32_t,
                                           std::unique_ptr<InputSystem>& input) {
  // The system keeps a reference to this source for its focus checks, so the source must outlive
  // it and its devices.
  input = std::make_unique<LatchedInputSystem>(keys_, *this);
  return okResult;
}

}  // namespace rollwisp::win32_shape
