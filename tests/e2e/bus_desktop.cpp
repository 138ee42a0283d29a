/*
 * Runs a compositor in a forked child under dbus-run-session and lends its session to other
 * processes. The runtime folder ties the parts together: the child leaves its socket, bus address
 * and log there, and the constructor polls for them before it returns. The bus address is read
 * once at that point, while the X authority file is looked up afresh on each use. Destruction ends
 * the child's whole process group.
 */
#include "bus_desktop.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "wait_until.hpp"

namespace rollwisp::e2e {

namespace fs = std::filesystem;

namespace {

constexpr char socketName[] = "rollwisp-desktop";

// The last lines of a log, for a message that says why without a file to look at.
std::string lastLinesOf(const std::string& path, std::size_t count) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    lines.push_back(line);
  }
  std::string text;
  // With 100 lines and a count of 30 this starts at 70; the comparison keeps a shorter log from
  // wrapping the unsigned subtraction.
  for (std::size_t at = lines.size() > count ? lines.size() - count : 0; at < lines.size(); ++at) {
    text += lines[at] + "\n";
  }
  return text;
}

// Empty while the file is missing or still unwritten, which the constructor's wait takes as not
// ready yet.
std::string firstLineOf(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

}  // namespace

BusDesktop::BusDesktop(const BusDesktopKind& kind, bool withXwayland) : kind_(kind) {
  runtime_ = std::string("/tmp/rollwisp-") + kind.name + "-runtime";
  // A socket or bus file left by an earlier run would satisfy the wait below too early. The path
  // depends on the kind's name alone, so only one desktop of a kind can run at a time.
  fs::remove_all(runtime_);
  fs::create_directories(runtime_);
  fs::permissions(runtime_, fs::perms::owner_all);
  // Xwayland's sockets go here; mutter wants it writable by all, as on a real system.
  fs::create_directories("/tmp/.X11-unix");
  fs::permissions("/tmp/.X11-unix", fs::perms::all | fs::perms::sticky_bit);

  std::string command = kind.command;
  const std::string marker = "$XWAYLAND";
  // The command must contain the marker: without it find gives npos and replace throws
  // std::out_of_range, before anything is forked.
  command.replace(command.find(marker), marker.size(),
                  withXwayland ? kind.withXwayland : kind.withoutXwayland);
  const std::string bus = file("bus");
  // The bus address exists only inside dbus-run-session, so the shell there writes it to a file
  // before it starts the compositor.
  const std::string script = "echo \"$DBUS_SESSION_BUS_ADDRESS\" > \"$RUNTIME/bus\"; " + command;
  compositor_ = fork();
  if (compositor_ < 0) {
    throw std::runtime_error("fork failed");
  }
  if (compositor_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A group of its own: the bus, the compositor and its Xwayland end together.
    setpgid(0, 0);
    const int log = open(file("compositor.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    clearenv();
    setenv("HOME", runtime_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    setenv("PATH", "/usr/bin:/bin", 1);
    setenv("RUNTIME", runtime_.c_str(), 1);
    setenv("SOCKET", socketName, 1);
    for (const auto& [name, value] : kind.settings) {
      setenv(name.c_str(), value.c_str(), 1);
    }
    execlp("dbus-run-session", "dbus-run-session", "--", "sh", "-c", script.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // Set from both sides of the fork, so the group exists whichever process runs first.
  setpgid(compositor_, compositor_);
  const bool up = waitUntil([&] {
    return fs::exists(file(socketName)) && !firstLineOf(bus).empty() &&
           (!withXwayland || (fs::exists("/tmp/.X11-unix/X0") &&
                              (kind.xAuthorityPrefix.empty() || !xAuthority().empty())));
  });
  if (!up) {
    throw std::runtime_error(std::string(kind.name) + " did not start; the end of its log (" +
                             file("compositor.log") + "):\n" +
                             lastLinesOf(file("compositor.log"), 30));
  }
  busAddress_ = firstLineOf(bus);
}

BusDesktop::~BusDesktop() {
  if (compositor_ > 0) {
    // The negative id signals the whole group; waitpid then reaps its leader.
    kill(-compositor_, SIGTERM);
    waitpid(compositor_, nullptr, 0);
  }
}

std::string BusDesktop::xAuthority() const {
  if (kind_.xAuthorityPrefix.empty()) {
    return "";
  }
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(runtime_, error)) {
    // True only for a match at position 0, so the prefix "auth" finds "auth_1" but not "xauth_1".
    if (entry.path().filename().string().rfind(kind_.xAuthorityPrefix, 0) == 0) {
      return entry.path().string();
    }
  }
  return "";
}

std::function<void()> BusDesktop::environment(bool withXDisplay) const {
  // The callback holds copies, so it does not depend on this object's lifetime.
  const std::string runtime = runtime_;
  const std::string bus = busAddress_;
  const std::string authority = withXDisplay ? xAuthority() : "";
  return [runtime, bus, authority, withXDisplay] {
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", socketName, 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("XAUTHORITY");
    if (withXDisplay) {
      setenv("DISPLAY", ":0", 1);
      if (!authority.empty()) {
        setenv("XAUTHORITY", authority.c_str(), 1);
      }
    } else {
      unsetenv("DISPLAY");
    }
  };
}

void BusDesktop::useXDisplayHere() const {
  setenv("DISPLAY", ":0", 1);
  const std::string authority = xAuthority();
  if (!authority.empty()) {
    setenv("XAUTHORITY", authority.c_str(), 1);
  }
}

std::unique_ptr<KeyClient> BusDesktop::plugKeyboard() const {
  return std::make_unique<KeyClient>(std::vector<std::string>{kind_.keyClient}, environment(false));
}

std::string BusDesktop::output(const std::string& command) const {
  // The quotes keep the shell from splitting the address at a semicolon. The assignments reach
  // only the first program of a pipeline.
  const std::string line = "XDG_RUNTIME_DIR=" + runtime_ + " WAYLAND_DISPLAY=" + socketName +
                           " DBUS_SESSION_BUS_ADDRESS='" + busAddress_ + "' " + command;
  std::string text;
  if (FILE* reader = popen(line.c_str(), "r")) {
    char buffer[65536];
    std::size_t read = 0;
    while ((read = fread(buffer, 1, sizeof(buffer), reader)) > 0) {
      // Appending by length keeps NUL bytes, so binary output survives.
      text.append(buffer, read);
    }
    pclose(reader);
  }
  return text;
}

}  // namespace rollwisp::e2e
