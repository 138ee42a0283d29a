/*
 * Forks a helper with a pipe on its standard input and another on its output. The constructor
 * blocks until the greeting arrives, and send blocks for each reply, so replies stay paired with
 * their lines.
 */
#include "key_client.hpp"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace rollwisp::e2e {

KeyClient::KeyClient(const std::vector<std::string>& command,
                     const std::function<void()>& inChild) {
  int toClient[2];
  int fromClient[2];
  if (command.empty() || pipe(toClient) != 0 || pipe(fromClient) != 0) {
    throw std::runtime_error("cannot start a key client");
  }
  std::vector<char*> argv;
  for (const std::string& word : command) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) {
    throw std::runtime_error("fork failed");
  }
  if (pid_ == 0) {
    // The setting outlasts execv, so the helper is ended even if the test dies without running the
    // destructor.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(toClient[0], STDIN_FILENO);
    dup2(fromClient[1], STDOUT_FILENO);
    close(toClient[1]);
    close(fromClient[0]);
    if (inChild) {
      inChild();
    }
    execv(argv[0], argv.data());
    // Reached only when execv fails; it skips the exit handlers and stdio buffers copied from the
    // test.
    _exit(127);
  }
  close(toClient[0]);
  // While the parent held this write end, fgets would hang instead of seeing end of file from a
  // dead helper.
  close(fromClient[1]);
  input_ = toClient[1];
  output_ = fdopen(fromClient[0], "r");
  char line[64] = {};
  if (output_ == nullptr || fgets(line, sizeof(line), output_) == nullptr ||
      std::strncmp(line, "ready", 5) != 0) {
    throw std::runtime_error("the key client " + command[0] + " did not get a keyboard");
  }
}

KeyClient::~KeyClient() {
  if (input_ >= 0) {
    close(input_);
  }
  if (output_ != nullptr) {
    fclose(output_);
  }
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Reaps the helper, so no zombie stays behind.
    waitpid(pid_, nullptr, 0);
  }
}

void KeyClient::keyDown(int evdevCode) {
  send("down", evdevCode);
}

void KeyClient::keyUp(int evdevCode) {
  send("up", evdevCode);
}

void KeyClient::send(const std::string& action, int evdevCode) {
  // keyDown(28) arrives here and becomes "down 28" with a newline.
  const std::string line = action + " " + std::to_string(evdevCode) + "\n";
  char reply[64] = {};
  if (write(input_, line.c_str(), line.size()) != static_cast<ssize_t>(line.size()) ||
      fgets(reply, sizeof(reply), output_) == nullptr || std::strncmp(reply, "ok", 2) != 0) {
    throw std::runtime_error("the key client did not take: " + line);
  }
}

}  // namespace rollwisp::e2e
