// The start-up timing of a benchmark build (ROLLWISP_STARTUP_PHASES): nested phases are reported
// once, indented under the phase they ran in, each with when it began and how long it took;
// nothing begun after the report is timed.

#include "base/start_up_phases.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace rollwisp {
namespace {

struct Line {
  double begins = 0;
  double takes = 0;
  std::string name;  // with its indentation
};

std::vector<Line> phaseLines(const std::string& report) {
  std::istringstream lines(report);
  std::string text;
  std::vector<Line> phases;
  while (std::getline(lines, text)) {
    std::istringstream fields(text);
    Line line;
    if (fields >> line.begins >> line.takes) {
      fields.get();  // the separating space
      std::getline(fields, line.name);
      phases.push_back(line);
    }
  }
  return phases;
}

// A phase that begins and ends with nothing in it.
void passPhase(const char* name) {
  const StartUpPhase phase(name);
}

TEST(StartUpPhasesTest, ReportsNestedPhasesOnceAndTimesNothingAfterwards) {
  {
    const StartUpPhase device("device");
    passPhase("context");
    {
      const StartUpPhase texture("texture", "ball_decal_map.dds");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  passPhase("first frame");
  testing::internal::CaptureStderr();
  reportStartUpPhases();
  passPhase("present");
  reportStartUpPhases();
  const std::string report = testing::internal::GetCapturedStderr();

  EXPECT_EQ(report.rfind("start-up phases (ms):\n", 0), 0u) << report;
  EXPECT_EQ(report.find("end of start-up phases\n"), report.size() - 23) << "once, at the end";
  const std::vector<Line> phases = phaseLines(report);
  ASSERT_EQ(phases.size(), 4u) << report;
  EXPECT_EQ(phases[0].name, "device");
  EXPECT_EQ(phases[1].name, "  context");
  EXPECT_EQ(phases[2].name, "  texture ball_decal_map.dds");
  EXPECT_EQ(phases[3].name, "first frame");
  EXPECT_EQ(phases[0].begins, 0.0) << "times count from the first phase";
  for (std::size_t i = 1; i < phases.size(); ++i) {
    EXPECT_GE(phases[i].begins, phases[i - 1].begins);
  }
  EXPECT_GE(phases[2].takes, 20.0);
  // A phase lasts as long as those within it, and more.
  EXPECT_GE(phases[0].takes, phases[1].takes + phases[2].takes);
  EXPECT_GE(phases[3].begins, phases[0].begins + phases[0].takes);
}

}  // namespace
}  // namespace rollwisp
