// GoogleTest first (through image_measures.hpp): the macros of Xlib, which the session's own
// header brings, would break it.
#include <gtest/gtest.h>

#include "sway_session.hpp"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "image_measures.hpp"
#include "wait_until.hpp"

namespace rollwisp::e2e {

namespace fs = std::filesystem;

namespace {

// nobody: a user without a home, files or processes of its own.
constexpr uid_t desktopUser = 65534;
constexpr gid_t desktopGroup = 65534;

// Groups go before the user id: once setuid has given up root, setgroups and setgid would be
// refused. This runs in freshly forked children, so a failure ends them with _exit, which leaves
// the parent's exit handlers and copied stdio buffers alone.
void becomeDesktopUser() {
  if (setgroups(0, nullptr) != 0 || setgid(desktopGroup) != 0 || setuid(desktopUser) != 0) {
    _exit(124);
  }
}

void giveToDesktopUser(const std::string& path) {
  if (chown(path.c_str(), desktopUser, desktopGroup) != 0) {
    throw std::runtime_error("cannot give " + path + " to the desktop's user");
  }
}

// Runs a shell command and collects its standard output. Bytes are appended by count, so the zero
// bytes of a screenshot survive. The exit status is dropped: a command that fails or cannot start
// shows only as short or empty text, which callers have to handle.
std::string output(const std::string& command) {
  std::string text;
  if (FILE* reader = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t read = 0;
    while ((read = fread(buffer, 1, sizeof(buffer), reader)) > 0) {
      text.append(buffer, read);
    }
    pclose(reader);
  }
  return text;
}

// The first item of a directory whose name starts with prefix.
std::optional<std::string> entryStartingWith(const std::string& directory,
                                             const std::string& prefix) {
  // With an error code, a directory that cannot be opened gives an empty range instead of an
  // exception, and the result is nullopt.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) {
      return entry.path().string();
    }
  }
  return std::nullopt;
}

}  // namespace

// Call this before a session is constructed: the constructor clears and fills fixed paths under
// /tmp, and the processes it forks inherit these namespaces. The reason is written only when the
// result is false.
bool SwaySession::enterPrivateNamespace(std::string& reason) {
  if (geteuid() != 0) {
    reason = "a namespace of its own needs root";
    return false;
  }
  if (unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) {
    reason = std::string("unshare: ") + std::strerror(errno);
    return false;
  }
  // Mounts made here stay here; a /tmp of its own hides the lock files and sockets of the X
  // servers outside, and the new network namespace their abstract sockets.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0) {
    reason = std::string("mount: ") + std::strerror(errno);
    return false;
  }
  return true;
}

SwaySession::SwaySession(const std::vector<SwayOutput>& outputs, const std::string& layout) {
  runtimeDirectory_ = "/tmp/rollwisp-runtime";
  home_ = "/tmp/rollwisp-home";
  fs::remove_all(runtimeDirectory_);
  fs::remove_all(home_);
  fs::create_directories(runtimeDirectory_);
  // XDG_RUNTIME_DIR has to be open to its owner alone. The chown below then makes that owner the
  // desktop's user.
  fs::permissions(runtimeDirectory_, fs::perms::owner_all);
  fs::create_directories(home_);
  giveToDesktopUser(runtimeDirectory_);
  giveToDesktopUser(home_);

  // Outputs side by side from the left, in sway's units (pixels over scale).
  const std::string config = home_ + "/sway.conf";
  {
    // The inner block closes the file, and so flushes it, before the fork; sway would otherwise
    // find it empty or cut short.
    std::ofstream file(config);
    int x = 0;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      const SwayOutput& o = outputs[i];
      file << "output HEADLESS-" << i + 1 << " resolution " << o.width << "x" << o.height
           << " position " << x << " 0 scale " << o.scale << "\n";
      // An output 1920 pixels wide at scale 2 takes 960 units, so the next one starts at x = 960.
      x += o.width / o.scale;
    }
    file << "xwayland enable\n";
  }

  sway_ = fork();
  if (sway_ < 0) {
    throw std::runtime_error("fork failed");
  }
  if (sway_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    becomeDesktopUser();
    // Opened after the change of user, so the log belongs to the desktop's user, in the home given
    // to it above.
    const int quiet = open((home_ + "/sway.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    // Nothing of the test's own environment, such as a DISPLAY, reaches sway. PATH has to be set
    // again because execlp searches it.
    clearenv();
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtimeDirectory_.c_str(), 1);
    setenv("PATH", "/usr/bin:/bin", 1);
    setenv("WLR_BACKENDS", "headless", 1);
    setenv("WLR_RENDERER", "pixman", 1);
    setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
    // As many headless outputs as the configuration describes; their names count from HEADLESS-1,
    // as in the file written above.
    setenv("WLR_HEADLESS_OUTPUTS", std::to_string(outputs.size()).c_str(), 1);
    execlp("sway", "sway", "-c", config.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The socket checks come first, so swaymsg is asked only once there is something to answer it.
  // The count of outputs comes last, as sockets alone don't show that every output is there.
  const bool up = waitUntil([&] {
    return entryStartingWith(runtimeDirectory_, "wayland-").has_value() &&
           entryStartingWith(runtimeDirectory_, "sway-ipc.").has_value() &&
           outputs.size() == this->outputs().size();
  });
  if (!up) {
    throw std::runtime_error("sway did not start; its log is " + home_ + "/sway.log");
  }

  int toKeyboard[2];
  int fromKeyboard[2];
  if (pipe(toKeyboard) != 0 || pipe(fromKeyboard) != 0) {
    throw std::runtime_error("pipe failed");
  }
  // Made in the parent once sway is up, since it looks up the name of the Wayland socket at this
  // moment.
  const std::function<void()> asUser = asDesktopUser(false);
  keyboard_ = fork();
  if (keyboard_ < 0) {
    throw std::runtime_error("fork failed");
  }
  if (keyboard_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(toKeyboard[0], STDIN_FILENO);
    dup2(fromKeyboard[1], STDOUT_FILENO);
    // The child drops the parent's ends. If it kept the writing end of its own input, it would
    // never see end of file when the session closes that pipe.
    close(toKeyboard[1]);
    close(fromKeyboard[0]);
    asUser();
    execl(ROLLWISP_VIRTUAL_KEYBOARD, ROLLWISP_VIRTUAL_KEYBOARD, layout.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // If the parent kept the writing end of the reply pipe, fgets would block forever on a helper
  // that died instead of reporting end of file.
  close(toKeyboard[0]);
  close(fromKeyboard[1]);
  keyboardInput_ = toKeyboard[1];
  keyboardOutput_ = fdopen(fromKeyboard[0], "r");
  char line[64] = {};
  if (keyboardOutput_ == nullptr || fgets(line, sizeof(line), keyboardOutput_) == nullptr ||
      std::strncmp(line, "ready", 5) != 0) {
    throw std::runtime_error("the virtual keyboard did not join the seat");
  }
}

// The keyboard is stopped before the compositor it is connected to. Each child is waited for, so
// none stays behind as a zombie; a compositor already ended by killCompositor has pid -1 and is
// passed over.
SwaySession::~SwaySession() {
  if (keyboardInput_ >= 0) {
    close(keyboardInput_);
  }
  if (keyboardOutput_ != nullptr) {
    fclose(keyboardOutput_);
  }
  for (const pid_t pid : {keyboard_, sway_}) {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
}

// The returned function holds copies, so it doesn't depend on the session's lifetime. It gives up
// root for good: run it in a forked child, before exec, not in the test process.
std::function<void()> SwaySession::asDesktopUser(bool withXDisplay) const {
  const std::string runtime = runtimeDirectory_;
  const std::string home = home_;
  const std::string wayland =
      fs::path(entryStartingWith(runtimeDirectory_, "wayland-").value_or("wayland-1"))
          .filename()
          .string();
  return [runtime, home, wayland, withXDisplay] {
    becomeDesktopUser();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    // Xwayland takes the first free display of the namespace's own /tmp.
    if (withXDisplay) {
      setenv("DISPLAY", ":0", 1);
    } else {
      unsetenv("DISPLAY");
    }
  };
}

// The arguments become part of a shell line, so callers quote them. Errors are discarded, and a
// failed call returns empty text.
std::string SwaySession::swaymsg(const std::string& arguments) const {
  const std::optional<std::string> socket = entryStartingWith(runtimeDirectory_, "sway-ipc.");
  return output("SWAYSOCK=" + socket.value_or("") + " swaymsg -r " + arguments + " 2>/dev/null");
}

// Text that doesn't parse gives a discarded value instead of an exception; swayWindow finds
// nothing in it, as it is no object.
nlohmann::json SwaySession::tree() const {
  return nlohmann::json::parse(swaymsg("-t get_tree"), nullptr, false);
}

nlohmann::json SwaySession::outputs() const {
  const nlohmann::json list = nlohmann::json::parse(swaymsg("-t get_outputs"), nullptr, false);
  // A discarded value reports size 1, which would pass for a single output while sway is still
  // starting. The empty array counts as none.
  return list.is_array() ? list : nlohmann::json::array();
}

// Sway answers with one reply per command, so "a; b" succeeds only if both do. No reply at all
// counts as failure. The text stands in single quotes and so must not contain one.
bool SwaySession::command(const std::string& text) const {
  const nlohmann::json replies = nlohmann::json::parse(swaymsg("'" + text + "'"), nullptr, false);
  if (!replies.is_array() || replies.empty()) {
    return false;
  }
  for (const nlohmann::json& reply : replies) {
    if (!reply.value("success", false)) {
      return false;
    }
  }
  return true;
}

Image SwaySession::screenshot(const std::string& outputName) const {
  const std::string wayland =
      fs::path(entryStartingWith(runtimeDirectory_, "wayland-").value_or("wayland-1"))
          .filename()
          .string();
  return readPpm(output("XDG_RUNTIME_DIR=" + runtimeDirectory_ + " WAYLAND_DISPLAY=" + wayland +
                        " grim -t ppm -o " + outputName + " - 2>/dev/null"));
}

// SIGKILL leaves sway no chance to say goodbye to its clients. Resetting the pid makes a second
// call do nothing and keeps the destructor from signalling a pid that may since belong to another
// process.
void SwaySession::killCompositor() {
  if (sway_ > 0) {
    kill(sway_, SIGKILL);
    waitpid(sway_, nullptr, 0);
    sway_ = -1;
  }
}

void SwaySession::keyDown(int evdevCode) {
  sendKey("down", evdevCode);
}

void SwaySession::keyUp(int evdevCode) {
  sendKey("up", evdevCode);
}

// One line out, one line back: keyDown(30) writes "down 30" and returns only after a reply
// starting with "ok", so keys are taken in the order of the calls.
void SwaySession::sendKey(const std::string& action, int evdevCode) {
  const std::string line = action + " " + std::to_string(evdevCode) + "\n";
  char reply[64] = {};
  if (write(keyboardInput_, line.c_str(), line.size()) != static_cast<ssize_t>(line.size()) ||
      fgets(reply, sizeof(reply), keyboardOutput_) == nullptr ||
      std::strncmp(reply, "ok", 2) != 0) {
    throw std::runtime_error("the virtual keyboard did not take: " + line);
  }
}

// Searches depth first, tiled children before floating ones, and returns the first match. The pid
// marks a real window, as workspaces and outputs have names too. The pointer leads into the given
// tree, which must outlive it.
const nlohmann::json* swayWindow(const nlohmann::json& node, const std::string& name) {
  if (!node.is_object()) {
    return nullptr;
  }
  if (node.contains("pid") && node.value("name", std::string()) == name) {
    return &node;
  }
  for (const char* children : {"nodes", "floating_nodes"}) {
    if (node.contains(children)) {
      for (const nlohmann::json& child : node[children]) {
        if (const nlohmann::json* found = swayWindow(child, name)) {
          return found;
        }
      }
    }
  }
  return nullptr;
}

// With rect at (100, 50) and window_rect at (2, 25), the window is at (102, 75); its size is that
// of window_rect. The result is a copy and may outlive the tree.
std::optional<Placement> swayWindowRect(const nlohmann::json& tree, const std::string& name) {
  const nlohmann::json* window = swayWindow(tree, name);
  if (window == nullptr || !window->contains("rect") || !window->contains("window_rect")) {
    return std::nullopt;
  }
  // The container's rectangle holds the border and title; the window's is inside it.
  const nlohmann::json& outer = (*window)["rect"];
  const nlohmann::json& inner = (*window)["window_rect"];
  return Placement{outer.value("x", 0) + inner.value("x", 0),
                   outer.value("y", 0) + inner.value("y", 0), inner.value("width", 0),
                   inner.value("height", 0)};
}

}  // namespace rollwisp::e2e
