#pragma once
// A headless Wayland desktop for the end-to-end tests that lives on a session bus of its own:
// GNOME's mutter or KDE's KWin, natively or with its Xwayland (which takes display :0 of the
// private namespace that the test process has entered, see SwaySession). Its seat has no
// keyboard until a key client of the desktop's own kind starts.

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "key_client.hpp"

namespace rollwisp::e2e {

struct BusDesktopKind {
  const char* name;
  // The shell's command that starts the compositor (with exec, so that it ends with the bus),
  // with $RUNTIME its runtime folder and $SOCKET the name of its Wayland socket; "$XWAYLAND" is
  // replaced by withXwayland or withoutXwayland.
  std::string command;
  std::string withXwayland;
  std::string withoutXwayland;
  // The start of the name of the X authority file it makes in its runtime folder, if any.
  std::string xAuthorityPrefix;
  // Settings of its own, in the compositor's environment.
  std::vector<std::pair<std::string, std::string>> settings;
  // The program that presses keys on it (see KeyClient).
  std::string keyClient;
};

class BusDesktop {
 public:
  // Throws when the compositor (and its Xwayland, when asked for) does not come up.
  BusDesktop(const BusDesktopKind& kind, bool withXwayland);
  ~BusDesktop();
  BusDesktop(const BusDesktop&) = delete;
  BusDesktop& operator=(const BusDesktop&) = delete;

  // Runs in a child before a program of the desktop starts: the session's environment, with
  // the X display (Xwayland's) only when asked for.
  std::function<void()> environment(bool withXDisplay) const;
  // DISPLAY (and XAUTHORITY) of the Xwayland, for the test's own X connection.
  void useXDisplayHere() const;
  // Gives the seat a keyboard.
  std::unique_ptr<KeyClient> plugKeyboard() const;
  // Runs a command of the desktop's session and gives what it wrote on standard output.
  std::string output(const std::string& command) const;

 private:
  std::string file(const std::string& name) const { return runtime_ + "/" + name; }
  std::string xAuthority() const;

  BusDesktopKind kind_;
  std::string runtime_;
  std::string busAddress_;
  pid_t compositor_ = -1;
};

}  // namespace rollwisp::e2e
