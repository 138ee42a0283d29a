#pragma once
// GNOME's desktop for the end-to-end tests: mutter headless with one virtual monitor of
// 1920 x 1080, on a session bus of its own, natively or with its Xwayland (which takes display :0
// of the private namespace that the test process has entered, see SwaySession). Its seat has no
// keyboard until the remote desktop client starts a session, as when a keyboard is plugged in
// after the start.

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "key_client.hpp"

namespace rollwisp::e2e {

class MutterSession {
 public:
  // Throws when mutter (and its Xwayland, when asked for) does not come up.
  explicit MutterSession(bool withXwayland);
  ~MutterSession();
  MutterSession(const MutterSession&) = delete;
  MutterSession& operator=(const MutterSession&) = delete;

  // Runs in a child before a program of the desktop starts: the session's environment, with
  // the X display (Xwayland's) only when asked for.
  std::function<void()> environment(bool withXDisplay) const;
  // DISPLAY and XAUTHORITY of the Xwayland, for the test's own X connection.
  void useXDisplayHere() const;
  // Gives the seat a keyboard: the remote desktop session starts.
  std::unique_ptr<KeyClient> plugKeyboard() const;

 private:
  std::string file(const std::string& name) const { return runtime_ + "/" + name; }
  std::string xAuthority() const;

  std::string runtime_;
  std::string busAddress_;
  pid_t mutter_ = -1;
};

}  // namespace rollwisp::e2e
