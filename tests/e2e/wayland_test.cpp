// The program on a Wayland desktop as most Linux users have one: sway, natively and through its
// Xwayland, with keys from a keyboard of a real layout. The window must appear with the scene,
// keys act, full screen comes and goes in step with Alt+Enter and covers one output, the
// picture is never stretched, text follows the output's scale, the keys printed + and - of a
// German keyboard change the spring, Escape ends the program with 0, and a compositor that
// goes away ends it with a message and a failure code.

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <regex>

#include "image_measures.hpp"
#include "program_fixture.hpp"
#include "program_run.hpp"
#include "sway_session.hpp"
#include "wait_until.hpp"

namespace rollwisp::e2e {
namespace {

using std::chrono::milliseconds;

// A person's quick keystroke.
// The ball keeps its width and height to within this share, whatever shape the window has.
constexpr double roundness = 0.08;

struct Route {
  const char* name;
  bool throughXwayland;
};

class WaylandTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static std::string reason;
    static const bool entered = SwaySession::enterPrivateNamespace(reason);
    namespaceReady = entered;
    namespaceReason = reason;
  }

  void SetUp() override {
    if (!namespaceReady) {
      GTEST_SKIP() << "no private namespace for the compositor: " << namespaceReason;
    }
    std::filesystem::create_directories(ROLLWISP_SCREENSHOT_DIR);
  }

  void TearDown() override {
    run.reset();
    desktop.reset();
  }

  void startDesktop(const std::vector<SwayOutput>& outputs, const std::string& layout = "us") {
    ASSERT_NO_THROW(desktop = std::make_unique<SwaySession>(outputs, layout));
  }

  // Starts the program as the desktop's user would: natively with only WAYLAND_DISPLAY set, or
  // with DISPLAY too, where SDL takes Xwayland. Waits until its window shows the scene.
  void startProgram(bool throughXwayland) {
    const auto started = std::chrono::steady_clock::now();
    run = std::make_unique<ProgramRun>(ROLLWISP_EXECUTABLE, ROLLWISP_SOURCE_DIR, std::nullopt,
                                       desktop->asDesktopUser(throughXwayland));
    ASSERT_TRUE(waitUntil([&] { return client().has_value(); }))
        << "no window; standard error: " << run->standardError();
    ASSERT_TRUE(waitUntil([&] { return yellowPixels(clientShot(), textArea) > 200; }))
        << "the overlay text never appeared";
    const auto shown = std::chrono::steady_clock::now() - started;
    RecordProperty("sceneShownMilliseconds",
                   static_cast<int>(std::chrono::duration_cast<milliseconds>(shown).count()));
    std::cout << "scene shown after " << std::chrono::duration_cast<milliseconds>(shown).count()
              << " ms\n";
  }

  std::optional<Placement> client() const { return swayWindowRect(desktop->tree(), "Rollwisp"); }

  bool inFullScreen() const {
    const nlohmann::json tree = desktop->tree();
    const nlohmann::json* window = swayWindow(tree, "Rollwisp");
    return window != nullptr && window->value("fullscreen_mode", 0) == 1;
  }

  // The output that holds the middle of the client area, with its rectangle in sway's units.
  std::optional<std::pair<std::string, nlohmann::json>> outputOf(const Placement& area) const {
    for (const nlohmann::json& output : desktop->outputs()) {
      const nlohmann::json& rect = output["rect"];
      const int middleX = area.x + area.width / 2;
      const int middleY = area.y + area.height / 2;
      if (middleX >= rect.value("x", 0) && middleX < rect.value("x", 0) + rect.value("width", 0) &&
          middleY >= rect.value("y", 0) && middleY < rect.value("y", 0) + rect.value("height", 0)) {
        return std::pair{output.value("name", std::string()), output};
      }
    }
    return std::nullopt;
  }

  // The client area as the output shows it, in the output's pixels; empty without a window.
  Image clientShot(const std::string& name = "") const {
    const std::optional<Placement> area = client();
    const auto output = area ? outputOf(*area) : std::nullopt;
    if (!output) {
      return Image{};
    }
    const nlohmann::json& rect = output->second["rect"];
    const double scale = output->second.value("scale", 1.0);
    const Image whole = desktop->screenshot(output->first);
    const Image part = crop(whole, Region{static_cast<int>((area->x - rect.value("x", 0)) * scale),
                                          static_cast<int>((area->y - rect.value("y", 0)) * scale),
                                          static_cast<int>(area->width * scale),
                                          static_cast<int>(area->height * scale)});
    if (!name.empty()) {
      savePpm(part, std::string(ROLLWISP_SCREENSHOT_DIR) + "/" + name + ".ppm");
    }
    return part;
  }

  // Presses the key once and waits for what it does, as the program fixture's press does.
  template <typename Condition>
  bool press(int code, Condition seen) {
    std::this_thread::sleep_until(lastRelease + keyGap);
    desktop->keyDown(code);
    const bool early = waitUntil(seen, keyHold);
    desktop->keyUp(code);
    lastRelease = std::chrono::steady_clock::now();
    return early || waitUntil(seen);
  }

  template <typename Condition>
  bool pressAltEnter(Condition seen) {
    desktop->keyDown(KEY_LEFTALT);
    const bool answered = press(KEY_ENTER, seen);
    desktop->keyUp(KEY_LEFTALT);
    return answered;
  }

  // Textures off, so that the ball's silhouette stands out against the floor.
  void texturesOff() {
    const double colourful = meanSaturation(clientShot(), floorArea);
    ASSERT_TRUE(press(KEY_T, [&] {
      return meanSaturation(clientShot(), floorArea) < colourful / 3;
    })) << "T did not turn the floor grey-white";
  }

  // The ball's width over its height once the picture has settled, with the textures off.
  std::optional<double> ballAspect(const std::string& name, Extent* measured = nullptr) {
    const std::optional<Extent> extent = firstBallExtent([&] { return clientShot(name); });
    if (!extent) {
      return std::nullopt;
    }
    if (measured != nullptr) {
      *measured = *extent;
    }
    std::cout << name << ": ball " << extent->width << " x " << extent->height << " pixels\n";
    return static_cast<double>(extent->width) / extent->height;
  }

  void expectExitOnEscape() {
    ASSERT_TRUE(press(KEY_ESC, [&] { return !run->running(); }))
        << "the program did not end after Escape";
    EXPECT_EQ(run->waitExit(milliseconds(0)), 0) << run->standardError();
  }

  std::unique_ptr<SwaySession> desktop;
  std::unique_ptr<ProgramRun> run;
  std::chrono::steady_clock::time_point lastRelease;

  static inline bool namespaceReady = false;
  static inline std::string namespaceReason;
};

class WaylandRouteTest : public WaylandTest, public testing::WithParamInterface<Route> {};

TEST_P(WaylandRouteTest, SceneKeysAndFullScreenBothWaysThenEscape) {
  ASSERT_NO_FATAL_FAILURE(startDesktop({SwayOutput{}}));
  ASSERT_NO_FATAL_FAILURE(startProgram(GetParam().throughXwayland));
  const std::string prefix = std::string("sway_") + GetParam().name;
  clientShot(prefix + "_started");
  // sway tiles a new window over the whole output, whatever size it asked for.
  const Placement tile = *client();
  ASSERT_NO_FATAL_FAILURE(texturesOff());
  const std::optional<double> tiled = ballAspect(prefix + "_tiled");
  ASSERT_TRUE(tiled.has_value()) << "no ball found in the tile";
  EXPECT_NEAR(*tiled, 1.0, roundness) << "in the tile " << testing::PrintToString(tile);

  const Placement output{0, 0, 1920, 1080};
  EXPECT_TRUE(pressAltEnter([&] { return inFullScreen() && client() == output; }))
      << "full screen at " << testing::PrintToString(client());
  EXPECT_TRUE(waitUntil([&] { return yellowPixels(clientShot(), textArea) > 200; }));
  const std::optional<double> full = ballAspect(prefix + "_full_screen");
  ASSERT_TRUE(full.has_value());
  EXPECT_NEAR(*full, 1.0, roundness);

  EXPECT_TRUE(pressAltEnter([&] { return !inFullScreen() && client() == tile; }))
      << "back at " << testing::PrintToString(client());
  std::cout << GetParam().name << ": tile " << testing::PrintToString(tile)
            << ", full screen (0, 0) 1920 x 1080\n";
  expectExitOnEscape();
}

INSTANTIATE_TEST_SUITE_P(Routes, WaylandRouteTest,
                         testing::Values(Route{"native", false}, Route{"xwayland", true}),
                         [](const testing::TestParamInfo<Route>& info) { return info.param.name; });

TEST_P(WaylandRouteTest, FullScreenCoversTheOneOutputItIsOn) {
  ASSERT_NO_FATAL_FAILURE(startDesktop({SwayOutput{}, SwayOutput{}}));
  ASSERT_NO_FATAL_FAILURE(startProgram(GetParam().throughXwayland));
  const Placement tile = *client();
  const auto output = outputOf(tile);
  ASSERT_TRUE(output.has_value());
  const nlohmann::json& rect = output->second["rect"];
  const Placement whole{rect.value("x", 0), rect.value("y", 0), rect.value("width", 0),
                        rect.value("height", 0)};
  ASSERT_NO_FATAL_FAILURE(texturesOff());
  EXPECT_TRUE(pressAltEnter([&] { return inFullScreen() && client() == whole; }))
      << "full screen at " << testing::PrintToString(client()) << ", the output is at "
      << testing::PrintToString(whole);
  const std::optional<double> full =
      ballAspect(std::string("sway_two_outputs_") + GetParam().name + "_full_screen");
  ASSERT_TRUE(full.has_value());
  EXPECT_NEAR(*full, 1.0, roundness);
  EXPECT_TRUE(pressAltEnter([&] { return !inFullScreen() && client() == tile; }));
  std::cout << GetParam().name << ", two outputs: tile " << testing::PrintToString(tile) << " on "
            << output->first << ", full screen " << testing::PrintToString(whole) << "\n";
  expectExitOnEscape();
}

TEST_P(WaylandRouteTest, CompositorThatGoesAwayEndsTheProgramWithAMessage) {
  ASSERT_NO_FATAL_FAILURE(startDesktop({SwayOutput{}}));
  ASSERT_NO_FATAL_FAILURE(startProgram(GetParam().throughXwayland));
  const auto killed = std::chrono::steady_clock::now();
  desktop->killCompositor();
  const std::optional<int> code = run->waitExit(milliseconds(20000));
  const auto took =
      std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - killed);
  ASSERT_TRUE(code.has_value()) << "the program still runs without its compositor";
  EXPECT_NE(*code, 0);
  EXPECT_LT(*code, 128) << "ended by a signal; standard error: " << run->standardError();
  // Through Xwayland it is Xlib that says the X connection has broken.
  const std::string said = GetParam().throughXwayland ? "X connection" : "Wayland compositor";
  EXPECT_NE(run->standardError().find(said), std::string::npos) << run->standardError();
  RecordProperty("endedAfterMilliseconds", static_cast<int>(took.count()));
  std::cout << GetParam().name << ": ended with " << *code << " " << took.count()
            << " ms after the compositor was killed; standard error: " << run->standardError();
}

TEST_F(WaylandTest, TextAndPictureFollowTheOutputScale) {
  int lineHeight[2] = {};
  for (const int scale : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    ASSERT_NO_FATAL_FAILURE(startDesktop({SwayOutput{1920 * scale, 1080 * scale, scale}}));
    ASSERT_NO_FATAL_FAILURE(startProgram(false));
    const std::string name = "sway_scale_" + std::to_string(scale);
    Image shot = clientShot(name);
    // The drawable has every pixel of the output: the client is the tile's size times the scale.
    EXPECT_EQ(shot.width, client()->width * scale);
    lineHeight[scale - 1] = firstTextLineHeight(shot, Region{0, 0, 300 * scale, 40 * scale});
    std::cout << "scale " << scale << ": first line of text " << lineHeight[scale - 1]
              << " pixels high\n";
    ASSERT_NO_FATAL_FAILURE(texturesOff());
    const std::optional<double> aspect = ballAspect(name + "_ball");
    ASSERT_TRUE(aspect.has_value());
    EXPECT_NEAR(*aspect, 1.0, roundness);
    expectExitOnEscape();
    run.reset();
    desktop.reset();
  }
  ASSERT_GT(lineHeight[0], 0);
  EXPECT_NEAR(static_cast<double>(lineHeight[1]) / lineHeight[0], 2.0, 0.25)
      << lineHeight[0] << " and " << lineHeight[1] << " pixels";
  RecordProperty("textLineHeightScale1", lineHeight[0]);
  RecordProperty("textLineHeightScale2", lineHeight[1]);
}

TEST_P(WaylandRouteTest, KeysPrintedPlusAndMinusOfAGermanKeyboardChangeTheSpring) {
  ASSERT_NO_FATAL_FAILURE(startDesktop({SwayOutput{}}, "de"));
  ASSERT_NO_FATAL_FAILURE(startProgram(GetParam().throughXwayland));
  const auto springConstant = [&](const std::string& name) {
    std::string constant;
    waitUntil([&] {
      const std::string text =
          readText(clientShot(), Region{0, 0, 330, 160}, TextColour::overlayYellow, name);
      std::smatch match;
      if (std::regex_search(text, match, std::regex("constant: *([0-9]+)[.,]([0-9]+)"))) {
        // The program writes a point; text recognition reads it as a comma now and then
        // (tesseract 5.3 did so in 7 of 8 runs here before the glyphs were smoothed).
        constant = std::string(match[1]) + "." + std::string(match[2]);
        return true;
      }
      return false;
    });
    return constant;
  };
  ASSERT_EQ(springConstant(std::string("sway_de_") + GetParam().name + "_before"), "16.00");
  // On a German keyboard + is right of Ü (where a US one has ]) and - left of the right Shift.
  EXPECT_TRUE(press(KEY_RIGHTBRACE, [&] {
    return springConstant(std::string("sway_de_") + GetParam().name + "_plus") == "16.10";
  }));
  EXPECT_TRUE(press(KEY_SLASH, [&] {
    return springConstant(std::string("sway_de_") + GetParam().name + "_minus") == "16.00";
  }));
  EXPECT_TRUE(press(KEY_SLASH, [&] {
    return springConstant(std::string("sway_de_") + GetParam().name + "_minus") == "15.90";
  }));
  expectExitOnEscape();
}

}  // namespace
}  // namespace rollwisp::e2e
