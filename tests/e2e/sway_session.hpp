#pragma once
// A Wayland desktop for the end-to-end tests: Debian's sway on its headless backend with the
// pixman renderer, run as an unprivileged user (it refuses root) in a mount and network
// namespace of the test's own, so that the Xwayland it starts takes display :0 without meeting
// any other X server. It has no keyboard of its own: keys go through the tests' virtual keyboard
// client, with the XKB keymap of a real layout. Its eyes are sway's window tree and grim's
// screenshots of the outputs.

#include <sys/types.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "x_display.hpp"

namespace rollwisp::e2e {

struct SwayOutput {
  int width = 1920;
  int height = 1080;
  int scale = 1;
};

class SwaySession {
 public:
  // Enters a new mount and network namespace with a /tmp of its own, for the whole test process;
  // false (with the reason) when the process may not, as without root.
  static bool enterPrivateNamespace(std::string& reason);

  // Starts sway with the outputs side by side, left to right, and the keyboard client with the
  // layout; throws when either does not come up.
  SwaySession(const std::vector<SwayOutput>& outputs, const std::string& layout);
  ~SwaySession();
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  // Runs in a child before it starts a program of the desktop's user: drops to that user and
  // sets the session's environment, with DISPLAY (Xwayland's) only when asked for.
  std::function<void()> asDesktopUser(bool withXDisplay) const;

  nlohmann::json tree() const;
  nlohmann::json outputs() const;
  // A sway command, as swaymsg sends it; true when sway reports success.
  bool command(const std::string& text) const;
  // The whole of an output, in its pixels.
  Image screenshot(const std::string& output) const;

  void keyDown(int evdevCode);
  void keyUp(int evdevCode);

  // Kills the compositor, as a crash would end it; its Xwayland goes with it.
  void killCompositor();

 private:
  std::string swaymsg(const std::string& arguments) const;
  void sendKey(const std::string& action, int evdevCode);

  std::string runtimeDirectory_;
  std::string home_;
  pid_t sway_ = -1;
  pid_t keyboard_ = -1;
  int keyboardInput_ = -1;
  FILE* keyboardOutput_ = nullptr;
};

// The client area of a window of sway's tree, in the desktop's coordinates (sway's units, pixels
// over the output's scale); empty when no window has the name.
std::optional<Placement> swayWindowRect(const nlohmann::json& tree, const std::string& name);
// The node of the first window with the name, or null.
const nlohmann::json* swayWindow(const nlohmann::json& tree, const std::string& name);

}  // namespace rollwisp::e2e
