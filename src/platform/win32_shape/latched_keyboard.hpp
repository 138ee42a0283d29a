#pragma once
// The keyboard source of a backend without DirectInput, reading the keys from a KeyLatch; the
// backend adds which window holds the keyboard focus and what the keys type. Its device keeps
// DirectInput's acquire and read states: under the foreground cooperative level it is acquired
// only while its window holds the keyboard focus, and a read after the window lost the focus
// (even if the focus is back by now) fails once with inputLost, so that KeyInput acquires it
// again and the presses from before count no more.

#include <cstdint>
#include <memory>

#include "input/keyboard_source.hpp"
#include "key_latch.hpp"

namespace rollwisp::win32_shape {

class LatchedKeyboardSource : public KeyboardSource {
 public:
  // Reads keys from the latch, which must outlive every device made here.
  LatchedKeyboardSource(InstanceHandle instance, KeyLatch& keys)
      : instance_(instance), keys_(keys) {}

  InstanceHandle moduleHandle() final;
  HResult createInput(InstanceHandle instance, std::uint32_t version,
                      std::unique_ptr<InputSystem>& input) final;

 private:
  InstanceHandle instance_;
  KeyLatch& keys_;
};

}  // namespace rollwisp::win32_shape
