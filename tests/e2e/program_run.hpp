#pragma once
// One run of the real program as a child process: started in a chosen working directory, its
// standard error kept in a file, its exit code and processor time observable; optionally held
// to one processor.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rollwisp::e2e {

class ProgramRun {
 public:
  // inChild runs in the new process before the program starts: a desktop's environment and
  // user, for example. The program gets the arguments given.
  ProgramRun(const std::string& executable, const std::string& workingDirectory,
             std::optional<int> processor = std::nullopt, const std::function<void()>& inChild = {},
             const std::vector<std::string>& arguments = {});
  // Kills the program if it still runs, so a failed test leaves nothing behind.
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // The exit code once the program has ended within the deadline (128 + signal when killed).
  std::optional<int> waitExit(std::chrono::milliseconds deadline);
  bool running();
  std::string standardError() const;
  // User plus system processor time used so far.
  double processorSeconds() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
  std::string errorPath_;
};

}  // namespace rollwisp::e2e
