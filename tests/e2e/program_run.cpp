/*
 * Runs a program as a child process and reports on its life: whether it still runs, its exit code,
 * its standard error and its processor time. Standard error goes to a temporary file that lives as
 * long as the object. The system hands out a child's exit status once, so running() stores it in
 * exitCode_, and waitExit() and the destructor build on that.
 */
#include "program_run.hpp"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "wait_until.hpp"

namespace rollwisp::e2e {

ProgramRun::ProgramRun(const std::string& executable, const std::string& workingDirectory,
                       std::optional<int> processor, const std::function<void()>& inChild,
                       const std::vector<std::string>& arguments) {
  // A writable array, because mkstemp puts the real name in place of the X's.
  char errorPath[] = "/tmp/rollwisp-stderr-XXXXXX";
  const int errorFile = mkstemp(errorPath);
  if (errorFile < 0) {
    throw std::runtime_error("cannot create a file for the program's standard error");
  }
  errorPath_ = errorPath;
  // Built before the fork, so that the child has only to start the program.
  std::vector<char*> argv{const_cast<char*>(executable.c_str())};
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) {
    throw std::runtime_error("fork failed");
  }
  if (pid_ == 0) {
    // Done first, so that messages from the later steps in the child land in the file too.
    dup2(errorFile, STDERR_FILENO);
    if (processor) {
      cpu_set_t only;
      CPU_ZERO(&only);
      CPU_SET(*processor, &only);
      if (sched_setaffinity(0, sizeof(only), &only) != 0) {
        // The codes 125, 126 and 127 tell which step failed: processor, folder or program start.
        // _exit skips the exit handlers and buffers copied from the parent.
        _exit(125);
      }
    }
    if (inChild) {
      inChild();
    }
    // Comes before execv, so a relative executable path is resolved from this folder.
    if (chdir(workingDirectory.c_str()) != 0) {
      _exit(126);
    }
    execv(executable.c_str(), argv.data());
    _exit(127);
  }
  close(errorFile);
}

ProgramRun::~ProgramRun() {
  if (running()) {
    kill(pid_, SIGKILL);
    // Collects the killed child, which would otherwise stay behind as a zombie.
    waitpid(pid_, nullptr, 0);
  }
  std::remove(errorPath_.c_str());
}

bool ProgramRun::running() {
  if (exitCode_) {
    return false;
  }
  int status = 0;
  // WNOHANG returns 0 at once while the child still runs.
  if (waitpid(pid_, &status, WNOHANG) != pid_) {
    return true;
  }
  // Death by a signal is reported the way shells do: SIGKILL, 9, becomes 137.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

// Empty if the program is still running when the deadline passes.
std::optional<int> ProgramRun::waitExit(std::chrono::milliseconds deadline) {
  waitUntil([this] { return !running(); }, deadline);
  return exitCode_;
}

std::string ProgramRun::standardError() const {
  std::ifstream file(errorPath_);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

double ProgramRun::processorSeconds() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold spaces; the fields after it are plain numbers.
  const auto nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) {
    return 0.0;
  }
  // Skips the parenthesis and the space after it, so that reading starts at field 3.
  std::istringstream fields(stat.substr(nameEnd + 2));
  std::string field;
  // Fields 3 to 13 come before utime (14) and stime (15).
  for (int index = 3; index <= 13; ++index) {
    fields >> field;
  }
  long long userTicks = 0;
  long long systemTicks = 0;
  fields >> userTicks >> systemTicks;
  // The kernel counts in clock ticks: at 100 per second, 250 user and 50 system ticks make 3.0
  // seconds.
  return static_cast<double>(userTicks + systemTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace rollwisp::e2e
