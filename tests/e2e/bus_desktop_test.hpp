#pragma once
// What the tests of the desktops on a session bus (mutter, KWin) share: the private namespace
// that the test process enters once (see SwaySession), the desktop, its keyboard and the
// program, ended in that order, and keys pressed as a person presses them.

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bus_desktop.hpp"
#include "key_client.hpp"
#include "program_fixture.hpp"
#include "program_run.hpp"
#include "sway_session.hpp"
#include "wait_until.hpp"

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

  std::unique_ptr<BusDesktop> desktop;
  std::unique_ptr<KeyClient> keys;
  std::unique_ptr<ProgramRun> run;

  static inline bool namespaceReady = false;
  static inline std::string namespaceReason;
};

}  // namespace rollwisp::e2e
