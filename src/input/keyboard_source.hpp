#pragma once
// The keyboard source that KeyInput reads, shaped like DirectInput 8's keyboard: an input object
// that creates a keyboard device, and the device with its data format, cooperative level,
// acquisition and 256-byte state reads (one byte per DirectInput key code, bit 7 set = down).

#include <cstdint>
#include <memory>

#include "base/platform_types.hpp"

namespace rollwisp {

// Read results that make KeyInput acquire the device again.
inline constexpr HResult inputLost = static_cast<HResult>(0x8007001E);
inline constexpr HResult notAcquired = static_cast<HResult>(0x8007000C);

// Cooperative level flags.
inline constexpr std::uint32_t cooperativeNonExclusive = 0x2;
inline constexpr std::uint32_t cooperativeForeground = 0x4;

inline constexpr std::uint32_t directInputVersion = 0x0800;

class KeyboardDevice {
 public:
  // Destruction releases the device.
  virtual ~KeyboardDevice() = default;
  // Selects the standard keyboard data format: 256 bytes, one per key code.
  virtual HResult setDataFormat() = 0;
  virtual HResult setCooperativeLevel(WindowHandle window, std::uint32_t flags) = 0;
  virtual HResult acquire() = 0;
  virtual HResult unacquire() = 0;
  // Fills size bytes of state on success; fails with inputLost or notAcquired while the device
  // is not acquired, as it is while another window has the foreground.
  virtual HResult getDeviceState(std::uint32_t size, std::uint8_t* state) = 0;
};

// The input object (IDirectInput8).
class InputSystem {
 public:
  // Destruction releases the input object.
  virtual ~InputSystem() = default;
  // The system keyboard device.
  virtual HResult createKeyboard(std::unique_ptr<KeyboardDevice>& device) = 0;
};

// What the platform gives KeyInput.
class KeyboardSource {
 public:
  virtual ~KeyboardSource() = default;
  // The program's instance handle.
  virtual InstanceHandle moduleHandle() = 0;
  // The window in the foreground at this moment.
  virtual WindowHandle foregroundWindow() = 0;
  // Creates the input object of the given version for the instance.
  virtual HResult createInput(InstanceHandle instance, std::uint32_t version,
                              std::unique_ptr<InputSystem>& input) = 0;
  // VkKeyScanA, then MapVirtualKeyA to the scan code: the key code of the key that types the
  // character on the keyboard layout in use, with or without Shift; 0 when no key types it.
  virtual std::uint8_t keyCodeTyping(char character) = 0;
};

}  // namespace rollwisp
