#pragma once
// Start-up timed phase by phase, in a benchmark build only (-DROLLWISP_STARTUP_PHASES=ON): each
// phase is the life of one StartUpPhase, and reportStartUpPhases, called once the first frame is
// shown, writes when each phase began and how long it took to standard error, nested phases
// indented, between the lines "start-up phases (ms):" and "end of start-up phases". In every
// other build both compile to nothing.

namespace rollwisp {

#if defined(ROLLWISP_STARTUP_PHASES)

class StartUpPhase {
 public:
  // name and detail (a file, a technique) must outlive the report.
  explicit StartUpPhase(const char* name, const char* detail = nullptr);
  ~StartUpPhase();
  StartUpPhase(const StartUpPhase&) = delete;
  StartUpPhase& operator=(const StartUpPhase&) = delete;

 private:
  int index_;
};

// The first call reports; phases begun after it are not timed.
void reportStartUpPhases();

#else

class [[maybe_unused]] StartUpPhase {
 public:
  explicit StartUpPhase(const char*, const char* = nullptr) {}
};

inline void reportStartUpPhases() {}

#endif

}  // namespace rollwisp
