// The installed program, started the way a person starts it: its command, run from the root
// folder, must find its content, show the scene with its text, and end with code 0 on Escape.
// scripts/test-package.sh runs it once the package is installed, with the command's path in
// ROLLWISP_INSTALLED_COMMAND.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "program_fixture.hpp"
#include "wait_until.hpp"

namespace rollwisp::e2e {
namespace {

// The middle of the ball, which stands in the middle of the view at the start. Its colours are
// about twice as saturated as the floor's (near 106 against 56 measured at the start).
constexpr Region ballArea{400, 180, 160, 180};

class InstalledProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    const char* command = std::getenv("ROLLWISP_INSTALLED_COMMAND");
    ASSERT_NE(command, nullptr) << "ROLLWISP_INSTALLED_COMMAND names no installed command";
    executable = command;
    // Built, then moved in: GCC 12 warns wrongly (-Wrestrict) of the copy it inlines for
    // assigning a one-character literal.
    workingDirectory = std::string("/");
  }
};

TEST_F(InstalledProgramTest, CommandStartedFromTheRootShowsTheSceneAndEscapeExitsWithCodeZero) {
  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_TRUE(waitUntil([&] { return x.placement(window) == windowed; }))
      << "the client area is at " << testing::PrintToString(x.placement(window));
  const Image scene = steadyShot("installed_started");
  EXPECT_GT(meanSaturation(scene, floorArea), 20.0) << "the coloured floor is not drawn";
  EXPECT_GT(meanSaturation(scene, ballArea), 80.0) << "the coloured ball is not drawn";
  std::string status;
  EXPECT_TRUE(waitUntil([&] {
    status = readText(shot(), textArea, TextColour::overlayYellow, "installed_status_text");
    return holdsPhrase(status, "Spring enabled");
  })) << "the status text reads: "
      << status;
  expectExitOnEscape();
  EXPECT_EQ(run->standardError(), "");
}

}  // namespace
}  // namespace rollwisp::e2e
