#pragma once
// A scripted keyboard source: tests set the keys that are down, the results of the creation
// steps, focus changes and failing reads, and read back which calls were made with what.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "input/key_codes.hpp"
#include "input/keyboard_source.hpp"

namespace rollwisp {

enum class KeyboardCall {
  moduleHandle,
  foregroundWindow,
  createInput,
  createKeyboard,
  setDataFormat,
  setCooperativeLevel,
  acquire,
  unacquire,
  releaseDevice,
  releaseInput,
};

// What acquire() returns while another window has the foreground.
inline constexpr HResult otherAppHasPriority = static_cast<HResult>(0x80070005);

class FakeKeyboard : public KeyboardSource {
 public:
  FakeKeyboard();
  // Objects it made that outlive it fail every call from then on.
  ~FakeKeyboard() override;
  FakeKeyboard(const FakeKeyboard&) = delete;
  FakeKeyboard& operator=(const FakeKeyboard&) = delete;

  InstanceHandle moduleHandle() override;
  WindowHandle foregroundWindow() override;
  HResult createInput(InstanceHandle instance, std::uint32_t version,
                      std::unique_ptr<InputSystem>& input) override;
  std::uint8_t keyCodeTyping(char character) override;

  void press(KeyCode key) { keys[key] = 0x80; }
  void release(KeyCode key) { keys[key] = 0x00; }
  // The window loses the foreground: an acquired device is lost (its next read fails with
  // inputLost, later ones with notAcquired) and acquire() fails until gainFocus().
  void loseFocus();
  void gainFocus() { foreground = true; }

  // --- Script ---
  std::uint8_t keys[256] = {};
  // The key codes of the keys that type a character; a US layout's plus and minus unless a test
  // says otherwise.
  std::map<char, std::uint8_t> typing{{'+', keyEquals}, {'-', keyMinus}};
  bool foreground = true;
  HResult createInputResult = okResult;
  HResult createKeyboardResult = okResult;
  HResult setDataFormatResult = okResult;
  HResult setCooperativeLevelResult = okResult;
  // Results of the next reads, first one first, before the keys are copied.
  std::vector<HResult> readFailures;
  // Fails every read with this code once readFailures are used up, unless okResult.
  HResult persistentReadFailure = okResult;

  // --- Observations ---
  // Every call but getDeviceState, in order (reads are only counted, so polling never grows it).
  std::vector<KeyboardCall> calls;
  InstanceHandle instance;
  WindowHandle window;
  InstanceHandle createdForInstance = nullptr;
  std::uint32_t createdForVersion = 0;
  WindowHandle cooperativeWindow = nullptr;
  std::uint32_t cooperativeFlags = 0;
  bool acquired = false;
  bool lostPending = false;
  int reads = 0;
  int liveInputs = 0;
  int liveDevices = 0;

  // The fake objects this source made and that still exist; they forget it when it goes.
  std::vector<FakeKeyboard**> attached;
  std::size_t nextReadFailure = 0;
};

}  // namespace rollwisp
