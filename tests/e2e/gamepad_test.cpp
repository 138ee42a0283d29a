// The real program driven by a gamepad that SDL sees: a virtual joystick made inside the program
// by the preloaded virtual pad library, connected, worked and removed while the program runs,
// and judged by what a person would see in screenshots.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <X11/keysym.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "program_fixture.hpp"
#include "virtual_pad_description.hpp"
#include "wait_until.hpp"

namespace rollwisp::e2e {
namespace {

namespace fs = std::filesystem;
using namespace virtual_pad;

// The GUID that SDL gives the unknown joystick the library makes, with the name's check sum left
// out so that it matches any name: found the way SDL finds it, with the same SDL.
std::string unknownJoystickGuid() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
    return {};
  }
  const SDL_VirtualJoystickDesc description = virtual_pad::description(false);
  const int index = SDL_JoystickAttachVirtualEx(&description);
  char guid[33] = {};
  if (index >= 0) {
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof(guid));
    SDL_JoystickDetachVirtual(index);
  }
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  std::string anyName(guid);
  if (anyName.size() == 32) {
    anyName.replace(4, 4, "0000");
  }
  return anyName;
}

class GamepadTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    char folder[] = "/tmp/rollwisp-pad-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    padFolder = folder;
    inChild = [this] {
      setenv("LD_PRELOAD", ROLLWISP_VIRTUAL_PAD_LIBRARY, 1);
      setenv("ROLLWISP_VIRTUAL_PAD", padFolder.c_str(), 1);
      if (backgroundEvents) {
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
      }
      if (!controllerConfig.empty()) {
        setenv("SDL_GAMECONTROLLERCONFIG", controllerConfig.c_str(), 1);
      }
    };
  }
  void TearDown() override {
    run.reset();
    std::error_code ignored;
    fs::remove_all(padFolder, ignored);
  }

  // Hands the pad a command and waits until the program has applied it; nothing more once a
  // command has not been taken.
  void pad(const std::string& command) {
    if (HasFatalFailure()) {
      return;
    }
    {
      std::ofstream commands(padFolder + "/commands", std::ios::app);
      commands << command << "\n";
    }
    ++sent;
    ASSERT_TRUE(waitUntil([&] { return applied() >= sent; }))
        << "the program did not take \"" << command
        << "\"; standard error: " << run->standardError();
  }
  int applied() const {
    std::ifstream file(padFolder + "/applied");
    int count = 0;
    return file >> count ? count : 0;
  }

  std::string status(const std::string& name) {
    return readText(shot(), textArea, TextColour::overlayYellow, name);
  }
  // Waits until the status text shows the words.
  bool statusShows(const std::string& words, const std::string& name) {
    std::string text;
    const bool shown = waitUntil([&] {
      text = status(name);
      return text.find(words) != std::string::npos;
    });
    EXPECT_TRUE(shown) << "the status text never showed \"" << words << "\"; it reads: " << text;
    return shown;
  }

  void expectPressesWhileInactiveIgnored();

  std::string padFolder;
  std::string controllerConfig;
  bool backgroundEvents = false;
  int sent = 0;
};

TEST_F(GamepadTest, TheStickRollsTheBallAndAPadRemovedWhileHeldStopsIt) {
  ASSERT_NO_FATAL_FAILURE(start());
  const Image idle = steadyShot("pad_idle");
  pad("attach controller");
  pad("axis " + std::to_string(axisLeftY) + " -32768");
  EXPECT_TRUE(waitUntil([&] { return meanDifference(idle, shot(), floorArea) > 5.0; }))
      << "the stick pushed forwards did not move the floor";
  pad("axis " + std::to_string(axisLeftY) + " 0");
  const Image rolled = steadyShot("pad_rolled");

  // Turning never meets the floor's edge: only taking the pad away stops it.
  pad("axis " + std::to_string(axisLeftX) + " 32767");
  EXPECT_TRUE(waitUntil([&] { return meanDifference(rolled, shot(), floorArea) > 5.0; }))
      << "the stick pushed right did not turn the view";
  pad("detach");
  const Image stopped = steadyShot("pad_removed");
  EXPECT_LT(meanDifference(stopped, shot("pad_removed_later"), floorArea), 0.5)
      << "the view still turns with the pad gone";

  // A pad connected again drives again.
  pad("attach controller");
  pad("button " + std::to_string(buttonDpadUp) + " 1");
  EXPECT_TRUE(waitUntil([&] { return meanDifference(stopped, shot(), floorArea) > 5.0; }))
      << "the d-pad of a pad connected again did not move the floor";
  pad("button " + std::to_string(buttonDpadUp) + " 0");
  expectExitOnEscape();
}

TEST_F(GamepadTest, ButtonsGiveTheCommands) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(statusShows("Spring enabled", "pad_status_start"));
  pad("attach controller");
  pad("button " + std::to_string(buttonA) + " 1");
  ASSERT_TRUE(statusShows("Spring disabled", "pad_spring_off"));
  pad("button " + std::to_string(buttonA) + " 0");
  // A press shorter than a frame acts too.
  pad("tap " + std::to_string(buttonA));
  EXPECT_TRUE(statusShows("Spring enabled", "pad_spring_on"));

  pad("tap " + std::to_string(buttonRightShoulder));
  EXPECT_TRUE(statusShows("Spring constant: 16.10", "pad_stiffer"));
  pad("tap " + std::to_string(buttonLeftShoulder));
  EXPECT_TRUE(statusShows("Spring constant: 16.00", "pad_softer"));

  const Image textured = steadyShot("pad_textured");
  const double colourful = meanSaturation(textured, floorArea);
  pad("tap " + std::to_string(buttonB));
  EXPECT_TRUE(waitUntil([&] { return meanSaturation(shot(), floorArea) < colourful / 3; }))
      << "B did not turn the floor grey-white";
  pad("tap " + std::to_string(buttonB));
  EXPECT_TRUE(waitUntil([&] { return meanSaturation(shot(), floorArea) > colourful * 0.8; }))
      << "a second B did not bring the colours back";

  const Region graphArea{0, 400, 220, 140};
  pad("tap " + std::to_string(buttonX));
  EXPECT_TRUE(waitUntil([&] { return graphLinePixels(shot(), graphArea) > 150; }))
      << "X did not show the lag graph";
  pad("tap " + std::to_string(buttonX));
  EXPECT_TRUE(waitUntil([&] { return graphLinePixels(shot(), graphArea) == 0; }))
      << "a second X did not hide the lag graph";

  const int statusText = yellowPixels(shot(), textArea);
  pad("tap " + std::to_string(buttonY));
  EXPECT_TRUE(waitUntil([&] { return yellowPixels(shot(), textArea) > statusText * 3 / 2; }))
      << "Y did not show the help text";
  shot("pad_help");
  pad("tap " + std::to_string(buttonY));
  EXPECT_TRUE(waitUntil([&] { return yellowPixels(shot(), textArea) < statusText * 5 / 4; }))
      << "a second Y did not bring the status back";
  expectExitOnEscape();
}

TEST_F(GamepadTest, StartGoesToFullScreenAndBack) {
  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_TRUE(waitUntil([&] { return x.placement(window) == windowed; }));
  pad("attach controller");
  pad("button " + std::to_string(buttonStart) + " 1");
  EXPECT_TRUE(waitUntil([&] { return x.placement(window) == fullScreen; }))
      << "the window is at " << testing::PrintToString(x.placement(window));
  EXPECT_TRUE(waitUntil([&] {
    const Image screen = shot();
    return yellowPixels(screen, textArea) > 200 &&
           litPixels(screen, Region{0, 1000, 1920, 80}) > 100000;
  })) << "the scene does not fill the screen";
  shot("pad_full_screen");
  pad("button " + std::to_string(buttonStart) + " 0");
  pad("tap " + std::to_string(buttonStart));
  EXPECT_TRUE(waitUntil([&] { return x.placement(window) == windowed; }))
      << "the window is at " << testing::PrintToString(x.placement(window));
  EXPECT_TRUE(waitUntil([&] { return yellowPixels(shot(), textArea) > 200; }));
  shot("pad_windowed_again");
  expectExitOnEscape();
}

// A tap of A and a press of B while another window has the focus leave the spring and the
// textures as they were.
void GamepadTest::expectPressesWhileInactiveIgnored() {
  ASSERT_NO_FATAL_FAILURE(start());
  pad("attach controller");
  pad("button " + std::to_string(buttonA) + " 1");
  ASSERT_TRUE(statusShows("Spring disabled", "pad_inactive_before"));
  pad("button " + std::to_string(buttonA) + " 0");

  const Window other = x.createWindow("Rollwisp test focus");
  x.focus(other);
  ASSERT_TRUE(waitUntil([&] { return x.focusedWindow() == other; }));
  pad("tap " + std::to_string(buttonA));
  pad("button " + std::to_string(buttonB) + " 1");
  pad("button " + std::to_string(buttonB) + " 0");
  x.focus(window);
  ASSERT_TRUE(waitUntil([&] { return x.focusedWindow() == window; }));

  // Once H from the keyboard has acted, frames have run since the focus came back.
  const int statusText = yellowPixels(shot(), textArea);
  ASSERT_TRUE(press(XK_h, [&] { return yellowPixels(shot(), textArea) > statusText * 3 / 2; }))
      << "H did not show the help text";
  ASSERT_TRUE(press(XK_h, [&] { return yellowPixels(shot(), textArea) <= statusText * 3 / 2; }))
      << "H did not hide the help text";
  EXPECT_TRUE(statusShows("Spring disabled", "pad_inactive_after"));
  const Image after = shot("pad_inactive_after_colours");
  EXPECT_GT(meanSaturation(after, floorArea), 20.0) << "B pressed while inactive acted";
  expectExitOnEscape();
}

TEST_F(GamepadTest, PressesWhileTheWindowIsInactiveAreIgnored) {
  expectPressesWhileInactiveIgnored();
}

TEST_F(GamepadTest, PressesWhileTheWindowIsInactiveAreIgnoredWhenSdlPassesThemOn) {
  backgroundEvents = true;
  expectPressesWhileInactiveIgnored();
}

TEST_F(GamepadTest, AMappingFromTheEnvironmentMakesAnUnknownJoystickAPad) {
  const std::string guid = unknownJoystickGuid();
  ASSERT_EQ(guid.size(), 32u) << "SDL gave no GUID for the virtual joystick";
  // Button 3 is A, which switches the spring.
  controllerConfig = guid + ",Mapped Stick,a:b3,leftx:a0,lefty:a1,";
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(statusShows("Spring enabled", "mapped_status_start"));
  pad("attach unknown");
  pad("button 3 1");
  EXPECT_TRUE(statusShows("Spring disabled", "mapped_spring_off")) << controllerConfig;
  pad("button 3 0");
  expectExitOnEscape();
}

}  // namespace
}  // namespace rollwisp::e2e
