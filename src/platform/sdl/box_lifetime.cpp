#include "box_lifetime.hpp"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace rollwisp::sdl {

namespace {

std::atomic<bool> boxShown{false};
std::atomic<pid_t> program{0};

// In the child, right after fork: only calls that are safe there (the parent may have threads).
void endWithTheProgram() {
  if (!boxShown.load()) {
    return;
  }
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The program may have gone between the fork and the line above.
  if (getppid() != program.load()) {
    _exit(1);
  }
}

}  // namespace

BoxLifetime::BoxLifetime() {
  // A handler cannot be taken back, so it is installed once and asks whether a box is up.
  static std::once_flag installed;
  std::call_once(installed, [] { pthread_atfork(nullptr, nullptr, endWithTheProgram); });
  program.store(getpid());
  boxShown.store(true);
}

BoxLifetime::~BoxLifetime() {
  boxShown.store(false);
}

}  // namespace rollwisp::sdl
