#pragma once
// What the tests of the desktops on a session bus (mutter, KWin) share: the private namespace
// that the test process enters once (see SwaySession), the desktop, its keyboard and the
// program, ended in that order, and keys pressed as a person presses them.

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "bus_desktop.hpp"
#include "image_measures.hpp"
#include "key_client.hpp"
#include "program_fixture.hpp"
#include "program_run.hpp"
#include "sway_session.hpp"
#include "wait_until.hpp"
#include "x_display.hpp"

namespace rollwisp::e2e {

template <typename Base = testing::Test>
class BusDesktopTest : public Base {
 protected:
  // A person's quick keystroke.
  static constexpr std::chrono::milliseconds quickTap{60};

  static void SetUpTestSuite() {
    static std::string reason;
    static const bool entered = SwaySession::enterPrivateNamespace(reason);
    namespaceReady = entered;
    namespaceReason = reason;
  }

  void SetUp() override {
    if (!namespaceReady) {
      GTEST_SKIP() << "no private namespace for the compositor: " << namespaceReason;
    }
    std::filesystem::create_directories(ROLLWISP_SCREENSHOT_DIR);
  }

  void TearDown() override {
    run.reset();
    keys.reset();
    desktop.reset();
  }

  void tap(int code) {
    keys->keyDown(code);
    pause(quickTap);
    keys->keyUp(code);
  }

  void altEnter() {
    keys->keyDown(KEY_LEFTALT);
    pause(quickTap);
    tap(KEY_ENTER);
    pause(quickTap);
    keys->keyUp(KEY_LEFTALT);
  }

  // Presses Escape until the program has gone, as a person presses again when a slow frame
  // missed the first press; it must end with 0.
  void expectExitOnEscape() {
    ASSERT_TRUE(waitUntil([&] {
      tap(KEY_ESC);
      return run->waitExit(std::chrono::milliseconds(500)).has_value();
    })) << "the program did not end after Escape; standard error: "
        << run->standardError();
    EXPECT_EQ(run->waitExit(std::chrono::milliseconds(0)), 0) << run->standardError();
  }

  // Through the desktop's Xwayland, seen with the X server's own pictures of the window: the
  // scene appears, full screen covers the monitor with it and comes back to the same rectangle,
  // and Escape ends the program with 0. The desktop has started with its Xwayland.
  void expectSceneAndFullScreenThroughXwayland(const std::string& name) {
    using std::chrono::milliseconds;
    // The bottom rows of a full-screen window: lit where the scene reaches.
    constexpr Region bottomRows{0, 1000, 1920, 80};
    ASSERT_NO_THROW(keys = desktop->plugKeyboard());
    desktop->useXDisplayHere();
    XDisplay x;
    run = std::make_unique<ProgramRun>(ROLLWISP_EXECUTABLE, ROLLWISP_SOURCE_DIR, std::nullopt,
                                       desktop->environment(true));
    std::optional<Window> found;
    ASSERT_TRUE(waitUntil([&] { return (found = x.findWindow("Rollwisp")).has_value(); }))
        << "no window; standard error: " << run->standardError();
    const Window window = *found;
    // Found as soon as it is made, it has pixels to give only once it is shown.
    std::string notYet;
    ASSERT_TRUE(waitUntil([&] {
      try {
        return x.viewable(window) && yellowPixels(x.captureWindow(window), textArea) > 200;
      } catch (const std::runtime_error& error) {
        notYet = error.what();
        return false;
      }
    })) << "the overlay text never appeared "
        << notYet;
    std::optional<Placement> client;
    ASSERT_TRUE(waitUntil([&] {
      const std::optional<Placement> now = x.placement(window);
      pause(milliseconds(300));
      const bool same = now && now == x.placement(window);
      client = now;
      return same;
    }));
    const std::string shots = std::string(ROLLWISP_SCREENSHOT_DIR) + "/" + name + "_xwayland";
    savePpm(x.captureWindow(window), shots + ".ppm");
    // Keys reach the window that the desktop has given the focus to.
    ASSERT_TRUE(waitUntil([&] { return x.focusedWindow() == window; }))
        << "the window never got the keyboard focus; it is on " << x.focusedWindow();
    // mutter's Xwayland drops the first key of a keyboard that has not been used yet (seen in
    // SDL's event log: nothing of it reaches any X client). Shift, which does nothing here, is
    // that key.
    tap(KEY_LEFTSHIFT);

    altEnter();
    const Placement monitor{0, 0, 1920, 1080};
    EXPECT_TRUE(waitUntil([&] { return x.placement(window) == monitor; }))
        << "full screen at " << testing::PrintToString(x.placement(window));
    EXPECT_TRUE(waitUntil([&] {
      const Image shot = x.captureWindow(window);
      return shot.width == 1920 && yellowPixels(shot, textArea) > 200 &&
             litPixels(shot, bottomRows) > 150000;
    })) << "the full-screen window does not show the scene over the whole monitor";
    savePpm(x.captureWindow(window), shots + "_full_screen.ppm");
    altEnter();
    EXPECT_TRUE(waitUntil([&] { return x.placement(window) == client; }))
        << "back at " << testing::PrintToString(x.placement(window)) << ", was at "
        << testing::PrintToString(client);
    std::cout << name << " through Xwayland: window " << testing::PrintToString(*client)
              << ", full screen (0, 0) 1920 x 1080\n";
    expectExitOnEscape();
  }

  std::unique_ptr<BusDesktop> desktop;
  std::unique_ptr<KeyClient> keys;
  std::unique_ptr<ProgramRun> run;

  static inline bool namespaceReady = false;
  static inline std::string namespaceReason;
};

}  // namespace rollwisp::e2e
