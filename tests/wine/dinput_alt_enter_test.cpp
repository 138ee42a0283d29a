// Alt+Enter through the real DirectInput keyboard (Wine's on this machine) and the keyboard of
// the portable code: the Alt that was down when Enter went down counts in the poll that sees
// Enter's press, even when Alt is up again by then; everything else is the plain state of the
// keyboard at each poll. Keys go in through SendInput; before each poll, a key of no meaning
// here is tapped and awaited on a second device of its own, so that every key sent before it has
// reached the device under test.

#include <windows.h>

#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/key_input.hpp"
#include "win32_d3d9/dinput_keyboard.hpp"

namespace rollwisp::win32_d3d9 {
namespace {

constexpr char className[] = "RollwispAltEnterTest";
constexpr WORD scanMarker = 0x58;  // F12

LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Sends one key by its scan code; the right Alt is the left one's extended code.
void sendKey(KeyCode code, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = static_cast<WORD>(code & 0x7F);
  input.ki.dwFlags = KEYEVENTF_SCANCODE;
  if ((code & 0x80) != 0) {
    input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  }
  if (!down) {
    input.ki.dwFlags |= KEYEVENTF_KEYUP;
  }
  ASSERT_EQ(SendInput(1, &input, sizeof(input)), 1u);
}

// A buffered keyboard device of its own that tells when the marker key has come and gone.
class MarkerWatch {
 public:
  void open(HWND window) {
    ASSERT_TRUE(SUCCEEDED(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION,
                                             IID_IDirectInput8A, reinterpret_cast<void**>(&input_),
                                             nullptr)));
    ASSERT_TRUE(SUCCEEDED(input_->CreateDevice(GUID_SysKeyboard, &device_, nullptr)));
    ASSERT_TRUE(SUCCEEDED(device_->SetDataFormat(&c_dfDIKeyboard)));
    DIPROPDWORD property{};
    property.diph.dwSize = sizeof(DIPROPDWORD);
    property.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    property.diph.dwHow = DIPH_DEVICE;
    property.dwData = 256;
    ASSERT_TRUE(SUCCEEDED(device_->SetProperty(DIPROP_BUFFERSIZE, &property.diph)));
    ASSERT_TRUE(
        SUCCEEDED(device_->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND)));
    // A foreground device is had once Wine has made the window the foreground one, which the X
    // server may tell it a little later.
    const DWORD deadline = GetTickCount() + 20000;
    while (FAILED(device_->Acquire()) && GetTickCount() < deadline) {
      SetForegroundWindow(window);
      dropKeyMessages();
      Sleep(5);
    }
    ASSERT_TRUE(SUCCEEDED(device_->Acquire())) << "the window never became the foreground one";
  }

  ~MarkerWatch() {
    if (device_ != nullptr) {
      device_->Unacquire();
      device_->Release();
    }
    if (input_ != nullptr) {
      input_->Release();
    }
  }

  // Taps the marker and waits until this device has seen it go up. Wine hands each key event to
  // every acquired device before the next, so by then the device under test has every key sent
  // before the marker.
  bool tapAndAwait() {
    sendKey(scanMarker, true);
    sendKey(scanMarker, false);
    const DWORD deadline = GetTickCount() + 20000;
    while (GetTickCount() < deadline) {
      dropKeyMessages();
      DIDEVICEOBJECTDATA events[64];
      DWORD count = 64;
      if (FAILED(device_->GetDeviceData(sizeof(events[0]), events, &count, 0))) {
        device_->Acquire();
        count = 0;
      }
      for (DWORD i = 0; i < count; ++i) {
        if (events[i].dwOfs == scanMarker && (events[i].dwData & 0x80) == 0) {
          return true;
        }
      }
      Sleep(5);
    }
    return false;
  }

  // The key messages go nowhere: the default procedure would take a lone Alt for the menu key.
  static void dropKeyMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) {
        DispatchMessageA(&message);
      }
    }
  }

 private:
  IDirectInput8A* input_ = nullptr;
  IDirectInputDevice8A* device_ = nullptr;
};

// One step: a key goes down or up, or the keyboard is polled and Alt+Enter is what the command
// keys would see in that poll or not.
struct Step {
  enum Kind { down, up, poll } kind;
  KeyCode key = 0;
  bool altEnter = false;
};

Step press(KeyCode key) {
  return Step{Step::down, key};
}
Step release(KeyCode key) {
  return Step{Step::up, key};
}
Step pollSees(bool altEnter) {
  return Step{Step::poll, 0, altEnter};
}

struct AltEnterCase {
  const char* name;
  std::vector<Step> steps;
};

class DirectInputAltEnterTest : public testing::TestWithParam<AltEnterCase> {
 protected:
  void SetUp() override {
    WNDCLASSEXA record{};
    record.cbSize = sizeof(record);
    record.lpfnWndProc = plainProcedure;
    record.hInstance = GetModuleHandleA(nullptr);
    record.lpszClassName = className;
    ASSERT_NE(RegisterClassExA(&record), 0);
    window_ = CreateWindowExA(0, className, "Alt+Enter test", WS_OVERLAPPEDWINDOW, 100, 100, 320,
                              200, nullptr, nullptr, record.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    MarkerWatch::dropKeyMessages();
    ASSERT_EQ(GetForegroundWindow(), window_);
    KeyInput::resetForTests();
    KeyInput::instance().setSource(&source_);
    KeyInput::instance().poll();
    ASSERT_NE(KeyInput::instance().keyboardDevice, nullptr) << "no DirectInput keyboard";
    marker_.open(window_);
  }

  void TearDown() override {
    for (const KeyCode key : {keyLeftAlt, keyRightAlt, keyReturn}) {
      sendKey(key, false);
    }
    KeyInput::resetForTests();
    DestroyWindow(window_);
    UnregisterClassA(className, GetModuleHandleA(nullptr));
  }

  static bool altEnterSeen() {
    const KeyInput& keys = KeyInput::instance();
    return (keys.isDown(keyLeftAlt) || keys.isDown(keyRightAlt)) && keys.wasPressed(keyReturn);
  }

  DirectInputKeyboardSource source_;
  HWND window_ = nullptr;
  MarkerWatch marker_;
};

TEST_P(DirectInputAltEnterTest, PollsSeeAltEnterOnlyWhereAltCameWithEntersPress) {
  int pollNumber = 0;
  for (const Step& step : GetParam().steps) {
    if (step.kind != Step::poll) {
      sendKey(step.key, step.kind == Step::down);
      continue;
    }
    ++pollNumber;
    ASSERT_TRUE(marker_.tapAndAwait()) << "the keys did not arrive before poll " << pollNumber;
    KeyInput::instance().poll();
    EXPECT_EQ(altEnterSeen(), step.altEnter) << "poll " << pollNumber;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectInputAltEnterTest,
    testing::Values(
        AltEnterCase{"AltHeldThroughEntersPress",
                     {press(keyLeftAlt), pollSees(false), press(keyReturn), pollSees(true),
                      release(keyReturn), release(keyLeftAlt), pollSees(false)}},
        // Alt let go within the frame of Enter's press, as a quick Alt+Enter at a low frame rate.
        AltEnterCase{"LeftAltLetGoBeforeThePollThatSeesEnter",
                     {press(keyLeftAlt), pollSees(false), press(keyReturn), release(keyLeftAlt),
                      pollSees(true), release(keyReturn), pollSees(false)}},
        AltEnterCase{"RightAltLetGoBeforeThePollThatSeesEnter",
                     {press(keyRightAlt), pollSees(false), press(keyReturn), release(keyRightAlt),
                      pollSees(true), release(keyReturn), pollSees(false)}},
        // Both went down and Alt up again between two polls.
        AltEnterCase{"AltPressedAndLetGoAroundEntersPressWithinOneFrame",
                     {press(keyLeftAlt), press(keyReturn), release(keyLeftAlt), pollSees(true),
                      release(keyReturn), pollSees(false)}},
        AltEnterCase{"EnterHeldWhileAltGoesDownDoesNotSwitch",
                     {press(keyReturn), pollSees(false), press(keyLeftAlt), pollSees(false),
                      release(keyLeftAlt), release(keyReturn), pollSees(false)}},
        // Alt came after Enter's press and went before the poll: Enter went down without it.
        AltEnterCase{"AltTappedAfterEntersPressDoesNotCount",
                     {press(keyReturn), press(keyLeftAlt), release(keyLeftAlt), pollSees(false),
                      release(keyReturn), pollSees(false)}},
        // A key pressed and released between two polls is not seen at all.
        AltEnterCase{"EnterTappedBetweenTwoPollsIsNotSeen",
                     {press(keyLeftAlt), pollSees(false), press(keyReturn), release(keyReturn),
                      release(keyLeftAlt), pollSees(false)}},
        // Up and down again between two polls: Enter is down at both, so no new press.
        AltEnterCase{"EnterLetGoAndPressedAgainBetweenTwoPollsIsNoNewPress",
                     {press(keyLeftAlt), press(keyReturn), pollSees(true), release(keyReturn),
                      press(keyReturn), pollSees(false), release(keyReturn), release(keyLeftAlt),
                      pollSees(false)}}),
    [](const testing::TestParamInfo<AltEnterCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rollwisp::win32_d3d9
