/*
 * Runs a headless mutter on its own D-Bus session in a forked child and hands out the environment
 * that programs need to join it. Child and parent meet through files, mostly in one fixed runtime
 * folder: the child leaves its log, bus address and Wayland socket there, and the constructor
 * polls until they appear. The other methods rest on that state, which holds until the destructor
 * stops the process group.
 */
#include "mutter_session.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "wait_until.hpp"

namespace rollwisp::e2e {

namespace fs = std::filesystem;

namespace {

constexpr char waylandName[] = "rollwisp-mutter";

std::string firstLineOf(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

}  // namespace

MutterSession::MutterSession(bool withXwayland) {
  runtime_ = "/tmp/rollwisp-mutter-runtime";
  fs::remove_all(runtime_);
  fs::create_directories(runtime_);
  fs::permissions(runtime_, fs::perms::owner_all);
  // Xwayland's sockets go here; mutter wants it writable by all, as on a real system.
  fs::create_directories("/tmp/.X11-unix");
  fs::permissions("/tmp/.X11-unix", fs::perms::all | fs::perms::sticky_bit);

  const std::string bus = file("bus");
  // The variable is left for the inner shell to expand, since the new bus's address exists only
  // under dbus-run-session.
  std::string command = "echo \"$DBUS_SESSION_BUS_ADDRESS\" > " + bus +
                        "; exec mutter --headless --wayland --virtual-monitor 1920x1080 "
                        "--wayland-display=" +
                        waylandName + (withXwayland ? "" : " --no-x11");
  mutter_ = fork();
  if (mutter_ < 0) {
    throw std::runtime_error("fork failed");
  }
  if (mutter_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A group of its own: the bus, mutter and its Xwayland end together.
    setpgid(0, 0);
    const int log = open(file("mutter.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    // Nothing of the test's own display or bus may leak in; PATH is set again because execlp and
    // the shell search it.
    clearenv();
    setenv("HOME", runtime_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    setenv("PATH", "/usr/bin:/bin", 1);
    execlp("dbus-run-session", "dbus-run-session", "--", "sh", "-c", command.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // Parent and child both set the group, so it exists whichever runs first, and the destructor's
  // kill(-mutter_) finds it.
  setpgid(mutter_, mutter_);
  // The shell creates the bus file before echo fills it, so its existence alone would not do.
  const bool up = waitUntil([&] {
    return fs::exists(file(waylandName)) && !firstLineOf(bus).empty() &&
           (!withXwayland || (fs::exists("/tmp/.X11-unix/X0") && !xAuthority().empty()));
  });
  if (!up) {
    throw std::runtime_error("mutter did not start; its log is " + file("mutter.log"));
  }
  busAddress_ = firstLineOf(bus);
}

MutterSession::~MutterSession() {
  if (mutter_ > 0) {
    kill(-mutter_, SIGTERM);
    waitpid(mutter_, nullptr, 0);
  }
}

std::string MutterSession::xAuthority() const {
  // With an error code, a folder that cannot be read gives an empty loop and "" instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(runtime_, error)) {
    if (entry.path().filename().string().rfind(".mutter-Xwaylandauth.", 0) == 0) {
      return entry.path().string();
    }
  }
  return "";
}

std::function<void()> MutterSession::environment(bool withXDisplay) const {
  // Copies, so that the returned function does not depend on this session object; the authority
  // file is looked up now, not in the child.
  const std::string runtime = runtime_;
  const std::string bus = busAddress_;
  const std::string authority = withXDisplay ? xAuthority() : "";
  return [runtime, bus, authority, withXDisplay] {
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", waylandName, 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    if (withXDisplay) {
      setenv("DISPLAY", ":0", 1);
      setenv("XAUTHORITY", authority.c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  };
}

void MutterSession::useXDisplayHere() const {
  setenv("DISPLAY", ":0", 1);
  setenv("XAUTHORITY", xAuthority().c_str(), 1);
}

std::unique_ptr<KeyClient> MutterSession::plugKeyboard() const {
  return std::make_unique<KeyClient>(std::vector<std::string>{ROLLWISP_REMOTE_DESKTOP_KEYS},
                                     environment(false));
}

}  // namespace rollwisp::e2e
