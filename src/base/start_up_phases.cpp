/*
 * Collects timings in a fixed table and prints them once. Each constructor appends an entry and
 * its destructor fills in the end time, so a nested phase is listed after the one around it. The
 * report gives start times relative to the first entry and closes the table to later phases.
 */
#include "base/start_up_phases.hpp"

#if defined(ROLLWISP_STARTUP_PHASES)

#include <array>
#include <chrono>
#include <cstdio>

namespace rollwisp {

namespace {

using Clock = std::chrono::steady_clock;

struct Phase {
  const char* name = nullptr;
  const char* detail = nullptr;
  int depth = 0;
  Clock::time_point begin;
  Clock::time_point end;
};

// More than start-up has; a phase beyond them is not timed.
std::array<Phase, 64> phases;
int phaseCount = 0;
int openPhases = 0;
bool reported = false;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

StartUpPhase::StartUpPhase(const char* name, const char* detail) : index_(-1) {
  if (reported || phaseCount == static_cast<int>(phases.size())) {
    return;
  }
  index_ = phaseCount++;
  // The depth is the number of phases already open: 0 for an outermost phase, 1 directly inside
  // it.
  phases[static_cast<std::size_t>(index_)] = {name, detail, openPhases++, Clock::now(), {}};
}

StartUpPhase::~StartUpPhase() {
  // A phase without an entry never raised openPhases, so it must not lower it.
  if (index_ < 0) {
    return;
  }
  phases[static_cast<std::size_t>(index_)].end = Clock::now();
  --openPhases;
}

void reportStartUpPhases() {
  if (reported || phaseCount == 0) {
    return;
  }
  reported = true;
  const Clock::time_point origin = phases[0].begin;
  std::fprintf(stderr, "start-up phases (ms):\n");
  for (int i = 0; i < phaseCount; ++i) {
    const Phase& phase = phases[static_cast<std::size_t>(i)];
    // The empty string padded to 2 * depth makes the indent: four spaces at depth 2.
    std::fprintf(stderr, "%8.2f %8.2f %*s%s%s%s\n", millisecondsBetween(origin, phase.begin),
                 millisecondsBetween(phase.begin, phase.end), 2 * phase.depth, "", phase.name,
                 phase.detail != nullptr ? " " : "", phase.detail != nullptr ? phase.detail : "");
  }
  std::fprintf(stderr, "end of start-up phases\n");
  std::fflush(stderr);
}

}  // namespace rollwisp

#endif
