#pragma once
// A helper process that presses keys on a desktop for the tests: it writes "ready" once its
// keyboard is there, then answers each line "down <evdev code>" or "up <evdev code>" with "ok".
// It runs as long as this object, and ends with the test.

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace rollwisp::e2e {

class KeyClient {
 public:
  // Starts the program with the arguments; inChild runs first in the new process (a desktop's
  // environment). Throws when it does not say it is ready.
  KeyClient(const std::vector<std::string>& command, const std::function<void()>& inChild);
  ~KeyClient();
  KeyClient(const KeyClient&) = delete;
  KeyClient& operator=(const KeyClient&) = delete;

  void keyDown(int evdevCode);
  void keyUp(int evdevCode);

 private:
  void send(const std::string& action, int evdevCode);

  pid_t pid_ = -1;
  int input_ = -1;
  FILE* output_ = nullptr;
};

}  // namespace rollwisp::e2e
