// With ROLLWISP_E2E_WINDOW_MANAGER holding a window manager's command line, every test of the
// executable runs under that window manager: it is started on the test's X display before the
// first test and ended after the last. Without the variable the display stays as it is (bare,
// as scripts/test.sh starts it).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "wait_until.hpp"
#include "x_display.hpp"

namespace rollwisp::e2e {
namespace {

class WindowManagerEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    const char* command = std::getenv("ROLLWISP_E2E_WINDOW_MANAGER");
    if (command == nullptr || *command == '\0') {
      return;
    }
    XDisplay x;
    ASSERT_EQ(x.windowManagerName(), "") << "a window manager already runs on this display";
    pid_ = fork();
    ASSERT_GE(pid_, 0) << "fork failed";
    if (pid_ == 0) {
      // Ends with the test even when the test is killed. A group of its own, so that the helpers
      // a manager brings (xfwm4's session bus and settings daemon) end with it.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      setpgid(0, 0);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      execl("/bin/sh", "sh", "-c", (std::string("exec ") + command).c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    // Also here, so that the group exists whichever of the two runs first.
    setpgid(pid_, pid_);
    // Framing a new window is what tells that it has started: a manager without EWMH never
    // names itself, and Openbox names itself before it has finished starting (a window mapped in
    // between is never shown, so a test's window would wait forever).
    ASSERT_TRUE(waitUntil([&] { return x.managesNewWindow(std::chrono::seconds(2)); }))
        << "the window manager shows no new window: " << command;
  }

  void TearDown() override {
    if (pid_ <= 0) {
      return;
    }
    // Connected first: a server that resets once its last client has gone must not reset
    // under this check.
    XDisplay x;
    kill(-pid_, SIGTERM);
    // 9wm does not end on SIGTERM, and Fluxbox 1.3.5 can hang in its own handler of the signal
    // (it calls Xlib there while its main loop holds Xlib's lock): one still there is killed.
    if (!waitUntil([&] { return waitpid(pid_, nullptr, WNOHANG) == pid_; },
                   std::chrono::seconds(5))) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    EXPECT_TRUE(waitUntil([&] { return x.windowManagerName().empty(); }))
        << "the window manager's check window is still there";
  }

 private:
  pid_t pid_ = -1;
};

const testing::Environment* const windowManager =
    testing::AddGlobalTestEnvironment(new WindowManagerEnvironment);

}  // namespace
}  // namespace rollwisp::e2e
