#pragma once
// The program's module state over fresh fakes of all four seams, back at its start state before
// and after every test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.hpp"
#include "app/module_state.hpp"
#include "fakes/fake_clock.hpp"
#include "fakes/fake_graphics.hpp"
#include "fakes/fake_keyboard.hpp"
#include "fakes/fake_window_system.hpp"
#include "gfx/device.hpp"
#include "input/key_input.hpp"
#include "motion/frame_timer.hpp"

namespace rollwisp {

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    resetModuleState();
    setWindowSystem(&windows);
    setGraphicsPlatform(&graphics);
    KeyInput::setSource(&keyboard);
    setFrameClock(clock);
    graphics.deviceWindowClient = [this] {
      Rect client;
      windows.clientRect(windows.window, client);
      return std::pair<std::uint32_t, std::uint32_t>(client.right, client.bottom);
    };
  }
  // Everything made on the fakes goes before they do.
  void TearDown() override { resetModuleState(); }

  // The hidden main window, as winMain makes it.
  void createWindow() {
    mainWindowClass = describeWindowClass(nullptr);
    ASSERT_NE(windows.registerClass(mainWindowClass), 0);
    mainWindow = createMainWindow(mainWindowClass);
    ASSERT_NE(mainWindow, nullptr);
  }
  // The window and the device on it.
  void createWindowAndDevice() {
    createWindow();
    ASSERT_TRUE(createDevice());
  }
  // The calls made from now on.
  void forgetCalls() { graphics.calls.clear(); }

  // Holds the keys for the next poll and takes it.
  void pollWith(std::initializer_list<KeyCode> held) {
    std::fill(std::begin(keyboard.keys), std::end(keyboard.keys), std::uint8_t{0});
    for (KeyCode key : held) {
      keyboard.press(key);
    }
    KeyInput::instance().poll();
  }

  FakeWindowSystem windows;
  FakeGraphics graphics;
  FakeKeyboard keyboard;
  FakeClock clock;
};

inline bool sameMatrix(const Matrix4& a, const Matrix4& b) {
  return std::memcmp(&a, &b, sizeof(Matrix4)) == 0;
}

}  // namespace rollwisp
