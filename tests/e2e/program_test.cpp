// The real program on the X server, driven through key presses and judged by what a person
// would see in screenshots: the window, closing it, driving, the command keys, the lag graph, full
// screen, an inactive window that stops drawing, Escape, a clear error with its cause for each
// broken content file (a mesh that makes no ball among them) and for a desktop without what the
// program needs, the error box gone with a killed program, and an effect that draws only one of
// the two objects.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "program_fixture.hpp"
#include "wait_until.hpp"

namespace rollwisp::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// The lag graph in the bottom-left corner: the whole of it, the line of text above its plot, and
// the upper half of the plot, which the line reaches only while the eye lags behind.
constexpr Region graphArea{0, 400, 220, 140};
// Spans y 415 to 448, so the rows of the label end just above the plot's upper half, which starts
// at 452, and text is never counted as part of the line.
constexpr Region graphLabelArea{6, 415, 200, 34};
constexpr Region upperPlotArea{8, 452, 200, 40};
// The help text, whose longest lines are wider than the status text.
constexpr Region helpArea{0, 0, 520, 230};

TEST_F(ProgramTest, WindowIsCentredAtHalfTheScreenAndEscapeExitsWithCodeZero) {
  // The expected rectangles hold for this screen size alone: half of 1920 by 1080 is 960 by 540,
  // which is centred at 480, 270.
  ASSERT_EQ(x.screenWidth(), 1920);
  ASSERT_EQ(x.screenHeight(), 1080);
  // A fatal assertion inside start() leaves just start(), so this macro is what stops the test
  // before it uses a window or a run that never came up.
  ASSERT_NO_FATAL_FAILURE(start());
  // A window manager may place the window once more when it has told the program its frame.
  EXPECT_TRUE(waitUntil([&] { return x.placement(window) == windowed; }))
      << "the client area is at " << testing::PrintToString(x.placement(window));
  const Image first = shot("started");
  EXPECT_GT(meanSaturation(first, floorArea), 20.0) << "the coloured floor is not drawn";
  expectExitOnEscape();
  EXPECT_FALSE(x.findWindow("Rollwisp").has_value());
}

TEST_F(ProgramTest, ClosingTheWindowEndsTheProgramWithCodeZero) {
  ASSERT_NO_FATAL_FAILURE(start());
  x.requestClose(window);
  // The wait gives no value when the deadline passes, so the code is checked for presence before
  // it is read. A program killed by a signal would give 128 or more, not 0.
  const std::optional<int> code = run->waitExit(milliseconds(30000));
  ASSERT_TRUE(code.has_value()) << "the program did not end when its window was closed";
  EXPECT_EQ(*code, 0) << run->standardError();
}

TEST_F(ProgramTest, DrivingKeysMoveTheSceneUnderTheCamera) {
  ASSERT_NO_FATAL_FAILURE(start());
  const Image idle = steadyShot("idle");
  // The picture at rest may differ by less than 0.5, while a held key must bring more than 5.0, so
  // small noise between shots cannot pass for movement.
  EXPECT_LT(meanDifference(idle, shot(), floorArea), 0.5) << "the floor moves without keys";

  x.keyDown(XK_w);
  EXPECT_TRUE(waitUntil([&] { return meanDifference(idle, shot(), floorArea) > 5.0; }))
      << "W held did not move the floor";
  x.keyUp(XK_w);
  // Each key is measured against a fresh picture taken after the key before it was released.
  // Compared with the idle shot, the test for A could pass on the movement that W had already
  // caused.
  const Image driven = steadyShot("after_w");

  x.keyDown(XK_a);
  EXPECT_TRUE(waitUntil([&] { return meanDifference(driven, shot(), floorArea) > 5.0; }))
      << "A held did not turn the view";
  x.keyUp(XK_a);
  const Image turnedLeft = steadyShot("after_a");

  x.keyDown(XK_d);
  EXPECT_TRUE(waitUntil([&] { return meanDifference(turnedLeft, shot(), floorArea) > 5.0; }))
      << "D held did not turn the view";
  x.keyUp(XK_d);
  expectExitOnEscape();
}

TEST_F(ProgramTest, CommandKeysChangeWhatIsShown) {
  ASSERT_NO_FATAL_FAILURE(start());
  const Image textured = steadyShot("textured");
  const double colourful = meanSaturation(textured, floorArea);
  press(XK_t);
  EXPECT_TRUE(waitUntil([&] { return meanSaturation(shot(), floorArea) < colourful / 3; }))
      << "T did not turn the floor grey-white";
  shot("textures_off");
  press(XK_t);
  EXPECT_TRUE(waitUntil([&] { return meanSaturation(shot(), floorArea) > colourful * 0.8; }))
      << "a second T did not bring the colours back";

  const int statusText = yellowPixels(shot(), textArea);
  press(XK_h);
  EXPECT_TRUE(waitUntil([&] { return yellowPixels(shot(), textArea) > statusText * 3 / 2; }))
      << "H did not show the help text";
  shot("help");
  press(XK_h);
  EXPECT_TRUE(waitUntil([&] { return yellowPixels(shot(), textArea) < statusText * 5 / 4; }));

  EXPECT_TRUE(holdsPhrase(readText(shot(), textArea, TextColour::overlayYellow, "status_text"),
                          "Spring enabled"));
  press(XK_space);
  std::string status;
  EXPECT_TRUE(waitUntil([&] {
    status = readText(shot(), textArea, TextColour::overlayYellow, "status_text");
    return holdsPhrase(status, "Spring disabled");
  })) << "Space did not disable the spring; the text reads: "
      << status;
  expectExitOnEscape();
}

TEST_F(ProgramTest, GShowsTheLagGraphWhichRisesWhileTheBallTurnsAndHidesItAgain) {
  ASSERT_NO_FATAL_FAILURE(start());
  const Image hidden = steadyShot("lag_graph_not_yet_shown");
  EXPECT_EQ(graphLinePixels(hidden, graphArea), 0);

  press(XK_g);
  EXPECT_TRUE(waitUntil([&] {
    const Image now = shot();
    return graphLinePixels(now, graphArea) > 150 && meanDifference(hidden, now, graphArea) > 10.0;
  })) << "G did not show the graph";
  // The spring's settling after start-up scrolls out of the last 5 seconds; then the line lies
  // along the bottom of the plot.
  EXPECT_TRUE(waitUntil([&] {
    const Image now = shot();
    return graphLinePixels(now, upperPlotArea) == 0 && graphLinePixels(now, graphArea) > 150;
  })) << "the line does not settle on zero";
  shot("lag_graph_at_rest");
  std::string label;
  EXPECT_TRUE(waitUntil([&] {
    label = readText(shot(), graphLabelArea, TextColour::overlayYellow, "lag_graph_label");
    return holdsPhrase(label, "lag 0") && holdsPhrase(label, "units, 5");
  })) << "the graph's label reads: "
      << label;

  // Turning swings the rigid position round the ball; the spring's eye trails it.
  x.keyDown(XK_d);
  EXPECT_TRUE(waitUntil([&] { return graphLinePixels(shot(), upperPlotArea) > 3; }))
      << "the line did not rise while the ball turned";
  shot("lag_graph_turning");
  x.keyUp(XK_d);

  press(XK_g);
  EXPECT_TRUE(waitUntil([&] {
    const Image now = shot();
    return graphLinePixels(now, graphArea) == 0 && yellowPixels(now, graphLabelArea) == 0;
  })) << "a second G did not hide the graph";
  shot("lag_graph_hidden_again");

  press(XK_h);
  std::string help;
  EXPECT_TRUE(waitUntil([&] {
    help = readText(shot(), helpArea, TextColour::overlayYellow, "help_text");
    return holdsPhrase(help, "to show and hide the camera's lag graph");
  })) << "the help text reads: "
      << help;
  expectExitOnEscape();
}

TEST_F(ProgramTest, AltEnterGoesToFullScreenAndBackToTheSameRectangle) {
  ASSERT_NO_FATAL_FAILURE(start());
  // Alt goes down first and comes up last, with a pause before Return, so that Return is pressed
  // while the program can already see Alt held.
  const auto altEnter = [this] {
    x.keyDown(XK_Alt_L);
    pause(keyHold);
    press(XK_Return);
    x.keyUp(XK_Alt_L);
  };
  // Presses Alt+Enter again, as a person would, only when a press has not switched the mode.
  const auto switchTo = [&](const Placement& target) {
    // The same keys switch both ways, so pressing again after a slow but successful switch would
    // undo it. Hence up to 10 seconds pass before another try, 30 in all.
    for (int attempt = 0; attempt < 3; ++attempt) {
      altEnter();
      if (waitUntil([&] { return x.placement(window) == target; }, milliseconds(10000))) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(switchTo(fullScreen))
      << "the window is at " << testing::PrintToString(x.placement(window));
  EXPECT_TRUE(waitUntil([&] {
    const Image screen = shot();
    // The window's rectangle alone does not show that the picture grew with it. The bottom strip
    // has 1920 * 80 = 153600 pixels, of which more than 100000 must be lit, and the yellow text
    // must be there too.
    return yellowPixels(screen, textArea) > 200 &&
           litPixels(screen, Region{0, 1000, 1920, 80}) > 100000;
  })) << "the scene does not fill the screen";
  shot("full_screen");

  EXPECT_TRUE(switchTo(windowed)) << "the window is at "
                                  << testing::PrintToString(x.placement(window));
  EXPECT_TRUE(waitUntil([&] { return yellowPixels(shot(), textArea) > 200; }));
  shot("windowed_again");
  expectExitOnEscape();
}

TEST_F(ProgramTest, InactiveWindowDrawsNothingAndUsesNoProcessor) {
  ASSERT_NO_FATAL_FAILURE(start());
  const Window other = x.createWindow("Rollwisp test focus");
  x.focus(other);
  // Once inactive, the frame loop waits: shots stop changing even with W held.
  Image before = shot();
  // Each round compares with the shot of the round before, so success means two identical pictures
  // at least 500 ms apart. The last one stays in before as the reference for the check with W
  // held. Without this stillness the measurements below would mean nothing, so failure ends the
  // test.
  ASSERT_TRUE(waitUntil([&] {
    pause(milliseconds(500));
    Image after = shot();
    const bool still = meanDifference(before, after, Region{0, 0, 960, 540}) == 0.0;
    before = std::move(after);
    return still;
  }));
  x.keyDown(XK_w);
  // The program's processor time includes its start-up, so the difference of two readings is what
  // counts. The limit of 0.1 s in 2 s is 5 percent of one processor. The next shot is taken after
  // the second reading and before W is released.
  const double processorBefore = run->processorSeconds();
  pause(milliseconds(2000));
  const double processorUsed = run->processorSeconds() - processorBefore;
  const Image held = shot("inactive_with_w");
  x.keyUp(XK_w);
  EXPECT_EQ(meanDifference(before, held, Region{0, 0, 960, 540}), 0.0);
  EXPECT_LT(processorUsed, 0.1) << "processor seconds used in 2 s while inactive";
  RecordProperty("inactiveProcessorMilliseconds", static_cast<int>(processorUsed * 1000));

  // Focus back: frames resume and W drives again.
  x.focus(window);
  x.keyDown(XK_w);
  // Compares with the frozen picture, so frames must have resumed and the floor must have moved.
  EXPECT_TRUE(waitUntil([&] { return meanDifference(held, shot(), floorArea) > 5.0; }));
  x.keyUp(XK_w);
  x.destroyWindow(other);
  expectExitOnEscape();
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoAndFails) {
  const char* display = std::getenv("DISPLAY");
  // The text is copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = display != nullptr ? display : "";
  setenv("DISPLAY", ":4321", 1);
  // The child takes its environment when it starts, so DISPLAY can be put back for this process
  // right after the constructor.
  ProgramRun headless(ROLLWISP_EXECUTABLE, ROLLWISP_SOURCE_DIR);
  setenv("DISPLAY", saved.c_str(), 1);
  const std::optional<int> code = headless.waitExit(milliseconds(30000));
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 1);
  EXPECT_NE(headless.standardError().find("cannot open a display"), std::string::npos)
      << headless.standardError();
}

// A broken content file, the message that must name it, and why standard error says the file
// could not be used.
struct BrokenContent {
  const char* file;
  const char* damage;
  const char* message;  // empty: the effect compiler's own text
  const char* cause;    // what standard error says after the file's name
};

// Test listings show the case, not the bytes of the record.
void PrintTo(const BrokenContent& content, std::ostream* out) {
  *out << content.file << " " << content.damage;
}

void damage(const fs::path& file, const std::string& how) {
  if (how == "missing") {
    fs::remove(file);
    return;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  if (how == "empty") {
    bytes.clear();
  } else if (how == "truncated") {
    bytes.resize(bytes.size() / 2);
  } else if (how == "corrupt") {
    for (std::size_t i = 0; i < std::min<std::size_t>(128, bytes.size()); ++i) {
      bytes[i] = static_cast<char>(0xA5 ^ i);
    }
  } else if (how == "syntax_error") {
    bytes.insert(bytes.find(") {\n") + 4, "  this is not a statement\n");
  } else if (how == "compressed") {
    bytes.replace(8, 4, "tzip");
  } else if (how == "collapsed") {
    // Well formed, but every vertex at one point: a ball of radius 0.
    bytes = "xof 0303txt 0032\nMesh {\n 3;\n 1;1;1;,\n 1;1;1;,\n 1;1;1;;\n 1;\n 3;0,1,2;;\n}\n";
  } else if (how == "overflowing") {
    // Well formed, but so far apart that the ball's radius is more than a float holds.
    bytes =
        "xof 0303txt 0032\nMesh {\n 3;\n 3e38;0;0;,\n -3e38;0;0;,\n 0;3e38;0;;\n 1;\n"
        " 3;0,1,2;;\n}\n";
  } else if (how == "technique_renamed") {
    bytes.insert(bytes.find("technique PerPixelSpotLighting") + 20, "Renamed");
  } else if (how == "pass_removed") {
    const std::size_t pass =
        bytes.find("pass ", bytes.find("technique PerPixelDirectionalLighting"));
    bytes.erase(pass, bytes.find('}', pass) + 1 - pass);
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Closes the error box as a person does, pressing Return until the program has gone; its exit
// code, when it ended.
std::optional<int> closeErrorBox(XDisplay& x, ProgramRun& run) {
  EXPECT_TRUE(waitUntil([&] {
    if (const std::optional<Window> open = x.findWindow("Error")) {
      x.focus(*open);
      x.keyDown(XK_Return);
      pause(milliseconds(50));
      x.keyUp(XK_Return);
    }
    return !run.running();
  }));
  return run.waitExit(milliseconds(30000));
}

class BrokenContentTest : public testing::TestWithParam<BrokenContent> {
 protected:
  void SetUp() override { fs::create_directories(ROLLWISP_SCREENSHOT_DIR); }
};

// A folder of its own with a copy of the content, one file of it damaged as given.
fs::path damagedCopy(const char* file, const std::string& how) {
  const fs::path folder =
      fs::temp_directory_path() / ("rollwisp-content-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy(fs::path(ROLLWISP_SOURCE_DIR) / "Content", folder / "Content",
           fs::copy_options::recursive);
  damage(folder / "Content" / file, how);
  return folder;
}

TEST_P(BrokenContentTest, ShowsItsMessageAndExitsWithFailure) {
  const BrokenContent& broken = GetParam();
  const fs::path folder = damagedCopy(broken.file, broken.damage);

  XDisplay x;
  ProgramRun run(ROLLWISP_EXECUTABLE, folder.string());
  std::optional<Window> box;
  ASSERT_TRUE(waitUntil([&] { return (box = x.findWindow("Error")).has_value(); }))
      << "no error box; standard error: " << run.standardError();
  EXPECT_FALSE(x.findWindow("Rollwisp").has_value()) << "the main window was shown";
  // The box may be mapped before it has painted its text: read it again until it shows.
  std::string boxText;
  EXPECT_TRUE(waitUntil([&] {
    const std::optional<Placement> boxArea = x.placement(*box);
    if (!boxArea) {
      return false;
    }
    const Image boxShot = x.capture(*boxArea);
    boxText =
        readText(boxShot, Region{0, 0, boxShot.width, boxShot.height}, TextColour::dark,
                 std::string("box_") + broken.damage + "_" + fs::path(broken.file).stem().string());
    return holdsPhrase(boxText, "Application initialization failed!");
  })) << "the error box reads: "
      << boxText;

  const std::optional<int> code = closeErrorBox(x, run);
  ASSERT_TRUE(code.has_value());
  EXPECT_NE(*code, 0);
  EXPECT_LT(*code, 128) << "the program crashed";

  const std::string errors = run.standardError();
  const std::string where = std::string("Content/") + broken.file + " (in " + folder.string() + ")";
  EXPECT_NE(errors.find(where + ": " + broken.cause + "\n"), std::string::npos) << errors;
  const std::string lead = "Application initialization failed!\n\n";
  ASSERT_NE(errors.find(lead), std::string::npos) << errors;
  const std::string message = errors.substr(errors.find(lead) + lead.size());
  if (*broken.message != '\0') {
    EXPECT_EQ(message, std::string(broken.message) + "\n");
  } else {
    EXPECT_GT(message.size(), 1u);
    EXPECT_EQ(message.find("Failed to load shader"), std::string::npos) << message;
  }
  fs::remove_all(folder);
}

// An effect that cannot draw one object still loads; every frame shows the other object and the
// text, and not the one it cannot draw.
struct PartialEffect {
  const char* damage;
  bool showsBall;
  bool showsFloor;
};

void PrintTo(const PartialEffect& effect, std::ostream* out) {
  *out << effect.damage;
}

class PartialEffectTest : public ProgramTest, public testing::WithParamInterface<PartialEffect> {};

TEST_P(PartialEffectTest, ShowsTheOtherObjectAndTheTextEveryFrame) {
  const PartialEffect& effect = GetParam();
  const fs::path folder = damagedCopy("Shaders/blinn_phong.fx", effect.damage);
  workingDirectory = folder.string();
  ASSERT_NO_FATAL_FAILURE(start());
  // With the textures off the ball is a shaded disc with a dark rim against the floor, which is
  // white under its light.
  press(XK_t);
  // The middle of the window, where the ball sits after start-up, and the middle of the ball.
  const Region ballArea{380, 170, 200, 200};
  const Region ballMiddle{440, 230, 80, 80};
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE("shot " + std::to_string(frame));
    const Image image =
        shot(std::string("partial_effect_") + effect.damage + "_" + std::to_string(frame));
    EXPECT_GT(yellowPixels(image, textArea), 200) << "no overlay text";
    if (effect.showsBall) {
      EXPECT_EQ(litPixels(image, ballMiddle), ballMiddle.width * ballMiddle.height)
          << "the ball is missing";
    } else {
      EXPECT_FALSE(ballExtent(image, ballArea).has_value()) << "a ball is drawn";
    }
    const int floorLit = litPixels(image, floorArea);
    if (effect.showsFloor) {
      EXPECT_GT(floorLit, floorArea.width * floorArea.height * 9 / 10) << "the floor is missing";
    } else {
      EXPECT_EQ(floorLit, 0) << "something is drawn where the floor would be";
    }
    pause(keyHold);
  }
  expectExitOnEscape();
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Effects, PartialEffectTest,
                         testing::Values(PartialEffect{"technique_renamed", true, false},
                                         PartialEffect{"pass_removed", false, true}),
                         [](const testing::TestParamInfo<PartialEffect>& info) {
                           return std::string(info.param.damage);
                         });

// SDL draws the box in a process of its own; a program that is killed while the box is up must
// not leave it on the screen with nothing behind it.
TEST(ErrorBoxTest, GoesWhenTheProgramIsKilled) {
  const fs::path folder = damagedCopy("Models/ball.x", "missing");
  XDisplay x;
  auto run = std::make_unique<ProgramRun>(ROLLWISP_EXECUTABLE, folder.string());
  ASSERT_TRUE(waitUntil([&] { return x.findWindow("Error").has_value(); }))
      << "no error box; standard error: " << run->standardError();
  // Killed with SIGKILL, which no handler of the program can see.
  run.reset();
  EXPECT_TRUE(waitUntil([&] { return !x.findWindow("Error").has_value(); }))
      << "the error box stayed after the program was killed";
  fs::remove_all(folder);
}

// A desktop the program cannot draw on: the box keeps its fixed text, and standard error says
// what was missing.
struct UnusableDesktop {
  const char* name;
  const char* variable;
  const char* value;  // "": a fontconfig of its own that knows no fonts
  const char* message;
  std::vector<std::string> cause;  // pieces of one line, in order
};

void PrintTo(const UnusableDesktop& desktop, std::ostream* out) {
  *out << desktop.name;
}

class UnusableDesktopTest : public testing::TestWithParam<UnusableDesktop> {};

TEST_P(UnusableDesktopTest, ShowsTheBoxAndSaysWhy) {
  const UnusableDesktop& desktop = GetParam();
  const fs::path scratch =
      fs::temp_directory_path() / ("rollwisp-desktop-" + std::to_string(getpid()));
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  std::string value = desktop.value;
  if (value.empty()) {
    value = (scratch / "fonts.conf").string();
    std::ofstream(value) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                         << "<fontconfig><cachedir>" << (scratch / "cache").string()
                         << "</cachedir></fontconfig>\n";
  }
  XDisplay x;
  ProgramRun run(ROLLWISP_EXECUTABLE, ROLLWISP_SOURCE_DIR, std::nullopt,
                 [&] { setenv(desktop.variable, value.c_str(), 1); });
  ASSERT_TRUE(waitUntil([&] { return x.findWindow("Error").has_value(); }))
      << "no error box; standard error: " << run.standardError();
  EXPECT_FALSE(x.findWindow("Rollwisp").has_value()) << "the main window was shown";
  const std::optional<int> code = closeErrorBox(x, run);
  ASSERT_TRUE(code.has_value());
  EXPECT_NE(*code, 0);
  EXPECT_LT(*code, 128) << "the program crashed";

  const std::string errors = run.standardError();
  EXPECT_NE(errors.find(std::string(desktop.message) + "\n"), std::string::npos) << errors;
  std::size_t at = 0;
  for (const std::string& piece : desktop.cause) {
    at = errors.find(piece, at);
    ASSERT_NE(at, std::string::npos) << "no '" << piece << "' in: " << errors;
  }
  // The cause comes before the box's text, on one line.
  EXPECT_LT(at, errors.find(desktop.message));
  EXPECT_EQ(errors.find('\n', errors.find(desktop.cause.front())), errors.find('\n', at));
  fs::remove_all(scratch);
}

const std::vector<std::string> coreRefused = {
    "Rollwisp cannot draw: OpenGL 3.3 in the core profile was asked for and refused ("};

INSTANTIATE_TEST_SUITE_P(
    EachLack, UnusableDesktopTest,
    testing::Values(UnusableDesktop{"OpenGL21",
                                    "MESA_GL_VERSION_OVERRIDE",
                                    "2.1",
                                    "Direct3D initialization failed!",
                                    {coreRefused[0], "); the driver offers OpenGL 2.1"}},
                    UnusableDesktop{"OpenGL32",
                                    "MESA_GL_VERSION_OVERRIDE",
                                    "3.2",
                                    "Direct3D initialization failed!",
                                    {coreRefused[0], "); the driver offers OpenGL 3.2"}},
                    UnusableDesktop{
                        "NoFonts",
                        "FONTCONFIG_FILE",
                        "",
                        "Application initialization failed!\n\nFailed to create font.",
                        {"Rollwisp cannot make its font \"Arial\" (bold, 13 pixels): fontconfig "
                         "knows no scalable font to stand for it"}}),
    [](const testing::TestParamInfo<UnusableDesktop>& info) { return info.param.name; });

constexpr char ballTexture[] = "Failed to load texture: ball_decal_map.dds.";
constexpr char floorTexture[] = "Failed to load texture: floor_decal_map.dds.";
constexpr char ballMesh[] = "Failed to load mesh: ball.x.";
constexpr char shader[] = "Failed to load shader: blinn_phong.fx.";
constexpr char missing[] = "No such file or directory";
constexpr char notMesh[] = "not a .x mesh with triangles that this program reads";
constexpr char notTexture[] = "not a .dds texture that this program and the OpenGL driver take";
constexpr char notCompiled[] = "does not compile as an effect";
constexpr char onePoint[] = "its vertices all lie at one point, so the ball has no size";
constexpr char tooFarApart[] =
    "its positions lie too far apart for a float to hold the ball's size";

INSTANTIATE_TEST_SUITE_P(
    EachFile, BrokenContentTest,
    testing::Values(
        BrokenContent{"Models/ball.x", "missing", ballMesh, missing},
        BrokenContent{"Models/ball.x", "empty", ballMesh, notMesh},
        BrokenContent{"Models/ball.x", "truncated", ballMesh, notMesh},
        BrokenContent{"Models/ball.x", "corrupt", ballMesh, notMesh},
        BrokenContent{"Models/ball.x", "compressed", ballMesh, notMesh},
        BrokenContent{"Models/ball.x", "collapsed", ballMesh, onePoint},
        BrokenContent{"Models/ball.x", "overflowing", ballMesh, tooFarApart},
        BrokenContent{"Textures/ball_decal_map.dds", "missing", ballTexture, missing},
        BrokenContent{"Textures/ball_decal_map.dds", "empty", ballTexture, notTexture},
        BrokenContent{"Textures/ball_decal_map.dds", "truncated", ballTexture, notTexture},
        BrokenContent{"Textures/ball_decal_map.dds", "corrupt", ballTexture, notTexture},
        BrokenContent{"Textures/floor_decal_map.dds", "missing", floorTexture, missing},
        BrokenContent{"Textures/floor_decal_map.dds", "empty", floorTexture, notTexture},
        BrokenContent{"Textures/floor_decal_map.dds", "truncated", floorTexture, notTexture},
        BrokenContent{"Textures/floor_decal_map.dds", "corrupt", floorTexture, notTexture},
        BrokenContent{"Shaders/blinn_phong.fx", "missing", shader, missing},
        BrokenContent{"Shaders/blinn_phong.fx", "syntax_error", "", notCompiled}),
    [](const testing::TestParamInfo<BrokenContent>& info) {
      return fs::path(info.param.file).stem().string() + "_" +
             fs::path(info.param.file).extension().string().substr(1) + "_" + info.param.damage;
    });

}  // namespace
}  // namespace rollwisp::e2e
