// The program on weston's headless desktop, natively: a compositor that offers no seat, so that
// no keyboard can ever reach the program. It must say so and end with a failure code, never
// crash (SDL 2 before 2.30 crashed in its start-up there).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "program_run.hpp"
#include "wait_until.hpp"

namespace rollwisp::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr char socketName[] = "rollwisp-weston";

// weston on its headless backend with one output and no input devices, in a runtime folder of
// its own; ended with the test.
class WestonSession {
 public:
  WestonSession() {
    char folder[] = "/tmp/rollwisp-weston-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
      throw std::runtime_error("cannot make a runtime folder for weston");
    }
    runtime_ = folder;
    pid_ = fork();
    if (pid_ < 0) {
      throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int log = open((runtime_ + "/weston.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
      setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
      execlp("weston", "weston", "--backend=headless-backend.so", "--width=1920", "--height=1080",
             (std::string("--socket=") + socketName).c_str(), "--idle-time=0",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    if (!waitUntil([&] { return fs::exists(runtime_ + "/" + socketName); })) {
      throw std::runtime_error("weston did not start; its log is " + runtime_ + "/weston.log");
    }
  }
  ~WestonSession() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    std::error_code ignored;
    fs::remove_all(runtime_, ignored);
  }
  WestonSession(const WestonSession&) = delete;
  WestonSession& operator=(const WestonSession&) = delete;

  // The environment of a program started on this desktop alone, without an X display.
  std::function<void()> inChild() const {
    const std::string runtime = runtime_;
    return [runtime] {
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      setenv("WAYLAND_DISPLAY", socketName, 1);
      unsetenv("DISPLAY");
      unsetenv("SDL_VIDEODRIVER");
    };
  }

 private:
  std::string runtime_;
  pid_t pid_ = -1;
};

TEST(WestonTest, CompositorWithoutASeatGetsAMessageNotACrash) {
  std::unique_ptr<WestonSession> weston;
  ASSERT_NO_THROW(weston = std::make_unique<WestonSession>());
  ProgramRun run(ROLLWISP_EXECUTABLE, ROLLWISP_SOURCE_DIR, std::nullopt, weston->inChild());
  const std::optional<int> code = run.waitExit(milliseconds(60000));
  ASSERT_TRUE(code.has_value()) << "the program still runs on a desktop without a keyboard";
  EXPECT_EQ(*code, 1) << "standard error: " << run.standardError();
  EXPECT_NE(run.standardError().find("offers no seat"), std::string::npos) << run.standardError();
  std::cout << "weston: exit code " << *code << "; standard error: " << run.standardError();
}

}  // namespace
}  // namespace rollwisp::e2e
