// The Windows program's main loop under Wine, driven as a person drives it: rollwisp.exe of the
// Wine package (ROLLWISP_WINE_PACKAGE names its folder; WINEPREFIX an initialised prefix) on the
// X display in DISPLAY, its real Win32 window, Direct3D 9 device and DirectInput keyboard, keys
// pressed through XTest, judged by screenshots of the X root. The desktop program's picture, at
// the same size and at rest, is the one it must show. scripts/test-windows.sh runs this; it is not
// one of CTest's tests.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "image_measures.hpp"
#include "program_fixture.hpp"
#include "program_run.hpp"
#include "wait_until.hpp"
#include "x_display.hpp"

namespace rollwisp::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The least peak signal-to-noise ratios between the desktop program's picture and the Windows
// program's, both at rest with the camera's spring off (the spring camera moves for a while after
// the start, and a window that is not active yet does not step it at all), over
// the whole client and below the overlay's text (its first 130 of 540 rows). The two draw the same
// scene from the same content, the one through Wine's wined3d, the other through our OpenGL
// device, on the same Mesa: edges, the far floor's filtering (16x anisotropic under Wine, 1x on
// the desktop) and above all the text, which GDI and FreeType shape apart, differ. Measured on
// llvmpipe: 27.1 and 31.4 dB under Wine 8, 25.8 and 30.7 dB under Wine 10.
constexpr double leastPeakSignalToNoise = 22.0;
constexpr double leastPeakSignalToNoiseBelowText = 27.0;
constexpr int overlayRows = 130;

// The first executable of that name on PATH.
std::string onPath(const std::string& name) {
  std::stringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
  std::string folder;
  while (std::getline(path, folder, ':')) {
    const fs::path candidate = fs::path(folder) / name;
    if (!folder.empty() && fs::exists(candidate)) {
      return candidate.string();
    }
  }
  return {};
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    result.push_back(std::move(line));
  }
  return result;
}

// The index of the first line that holds every part.
std::optional<std::size_t> firstLine(const std::vector<std::string>& text,
                                     std::initializer_list<const char*> parts) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool all = true;
    for (const char* part : parts) {
      all = all && text[i].find(part) != std::string::npos;
    }
    if (all) {
      return i;
    }
  }
  return std::nullopt;
}

class WineProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("ROLLWISP_WINE_PACKAGE");
    ASSERT_NE(folder, nullptr) << "ROLLWISP_WINE_PACKAGE must name the Wine package's folder";
    package = folder;
    ASSERT_TRUE(fs::exists(package + "/rollwisp.exe")) << package;
    wine = onPath("wine");
    ASSERT_FALSE(wine.empty()) << "no wine on PATH";
    fs::create_directories(ROLLWISP_SCREENSHOT_DIR);
    screen = Placement{0, 0, x.screenWidth(), x.screenHeight()};
    // A key held past the server's repeat delay would reach Wine as a release and a new press,
    // and a toggling key would act twice; holds here are long only for slow frames' sake.
    XAutoRepeatOff(x.get());
    XSync(x.get(), False);
  }

  void TearDown() override {
    XAutoRepeatOn(x.get());
    XSync(x.get(), False);
  }

  // Starts rollwisp.exe under Wine with the debug channels given, and waits until its window
  // shows the scene in the client area; the keyboard focus then goes to it, as a click would
  // give it.
  void start(const std::string& debugChannels = "-all") {
    ASSERT_TRUE(waitUntil([&] { return !x.findWindow("Rollwisp").has_value(); }))
        << "a window of an earlier run is still there";
    const auto started = steady_clock::now();
    run = std::make_unique<ProgramRun>(
        wine, package, std::nullopt,
        [debugChannels] { setenv("WINEDEBUG", debugChannels.c_str(), 1); },
        std::vector<std::string>{"rollwisp.exe"});
    std::optional<Window> found;
    ASSERT_TRUE(waitUntil([&] { return (found = x.findWindow("Rollwisp")).has_value(); }))
        << "no window; standard error: " << tail(run->standardError());
    window = *found;
    ASSERT_TRUE(waitUntil([&] { return clientArea().has_value(); }))
        << "the window is " << testing::PrintToString(x.placement(window))
        << ", too small for the client area";
    client = *clientArea();
    ASSERT_TRUE(waitUntil([&] { return showsScene(shot(), client.width); }))
        << "the window never showed the scene";
    secondsToScene = std::chrono::duration<double>(steady_clock::now() - started).count();
    x.focus(window);
  }

  // Half the screen is the client area the program makes; the X window holds it in its middle,
  // with the client edge that Wine draws around it or without. Empty when the window is smaller.
  std::optional<Placement> clientArea() {
    const std::optional<Placement> frame = x.placement(window);
    const int width = x.screenWidth() / 2;
    const int height = x.screenHeight() / 2;
    if (!frame || frame->width < width || frame->height < height) {
      return std::nullopt;
    }
    return Placement{frame->x + (frame->width - width) / 2, frame->y + (frame->height - height) / 2,
                     width, height};
  }

  // The client area as the X root shows it.
  Image shot() { return x.capture(client); }

  // A part of the client area, in its coordinates.
  Image shot(const Region& part) {
    return x.capture(Placement{client.x + part.x, client.y + part.y, part.width, part.height});
  }

  Image shot(const std::string& name) {
    Image image = shot();
    savePpm(image, std::string(ROLLWISP_SCREENSHOT_DIR) + "/wine-" + name + ".ppm");
    return image;
  }

  // The overlay's text in the top-left corner and the coloured floor at the bottom of a picture
  // of the given width (the client's, or the screen's in full screen).
  static bool showsScene(const Image& image, int width) {
    const Region floor{0, image.height * 430 / 540, width, image.height * 110 / 540};
    return yellowPixels(image, textArea) > 200 && meanSaturation(image, floor) > 20.0;
  }

  void press(KeySym key) {
    x.keyDown(key);
    pause(keyHold);
    x.keyUp(key);
    pause(keyHold);
  }

  // Presses the key until the condition holds, as a person presses again when nothing showed.
  // Each press holds the key until the picture answers, for up to a minute: Wine 8 on a busy
  // llvmpipe has drawn a frame only every few seconds, its rendering thread and the waiting main
  // thread both busy, and a key let go before the next poll is not seen at all; repeat being
  // off, a key that toggles still acts once per press. The release is then held as long as the
  // press took to show, so that a poll sees the key up before a next press of it.
  template <typename Condition>
  bool pressUntil(KeySym key, Condition condition) {
    bool again = false;
    return waitUntil(
        [&] {
          if (again) {
            clickWhenIgnored(key);
          }
          again = true;
          if (window != 0) {
            counterBefore = shot(frameCounter);
          }
          const auto down = steady_clock::now();
          x.keyDown(key);
          const bool shown = waitUntil(condition, milliseconds(60000));
          x.keyUp(key);
          pause(std::max(keyHold,
                         std::chrono::duration_cast<milliseconds>(steady_clock::now() - down)));
          return shown;
        },
        milliseconds(150000));
  }

  // A press of the Wine program's that showed nothing: said, with whether frames were drawn
  // meanwhile (the frame counter changed) or the picture stood still, as an inactive window's
  // does. A person then clicks into the window, which activates it should Wine have left it
  // inactive.
  void clickWhenIgnored(KeySym key) {
    if (window == 0) {
      return;
    }
    const bool drawn = meanDifference(counterBefore, shot(frameCounter),
                                      Region{0, 0, frameCounter.width, frameCounter.height}) > 0;
    std::printf(
        "no answer to %s (%s); the X focus is on 0x%lx, the window is 0x%lx: clicking "
        "into it\n",
        XKeysymToString(key), drawn ? "the frame counter changed" : "the frame counter stayed",
        x.focusedWindow(), window);
    std::fflush(stdout);
    x.click(client.x + client.width / 2, client.y + client.height * 3 / 4);
    pause(keyHold);
  }

  void pressAltEnter() {
    x.keyDown(XK_Alt_L);
    press(XK_Return);
    x.keyUp(XK_Alt_L);
    pause(keyHold);
  }

  // A shot taken once the floor has stopped changing between two shots.
  Image steadyShot(const std::string& name) {
    Image image = steadyImage([this] { return shot(); }, floorArea);
    savePpm(image, std::string(ROLLWISP_SCREENSHOT_DIR) + "/wine-" + name + ".ppm");
    return image;
  }

  // Space, until the status line of the spring changes, then a steady shot: the camera then sits
  // exactly where the spring would take it in the end, however far it has come since the start.
  template <typename Shoot>
  Image restingWithoutSpring(Shoot shoot) {
    const Image before = shoot();
    // "Spring enabled" turns into "Spring disabled".
    const Region springLine{0, before.height * 76 / 540, before.width / 4,
                            before.height * 16 / 540};
    EXPECT_TRUE(pressUntil(XK_space, [&] {
      return yellowChanges(before, shoot(), springLine) > 40;
    })) << "Space did not switch the spring off";
    return steadyImage(shoot, floorArea);
  }

  // The desktop program's client area at rest after start-up, from the source tree; Escape then
  // ends it.
  Image desktopAtRest() {
    ProgramRun desktop(ROLLWISP_EXECUTABLE, ROLLWISP_SOURCE_DIR);
    std::optional<Window> found;
    EXPECT_TRUE(waitUntil([&] { return (found = x.findWindow("Rollwisp")).has_value(); }))
        << "the desktop program showed no window: " << desktop.standardError();
    if (!found) {
      return {};
    }
    const auto desktopShot = [&] {
      const std::optional<Placement> area = x.placement(*found);
      return area ? x.capture(*area) : Image{};
    };
    EXPECT_TRUE(waitUntil([&] {
      const Image image = desktopShot();
      return showsScene(image, image.width);
    })) << "the desktop program never showed the scene";
    x.focus(*found);
    const Image image = restingWithoutSpring(desktopShot);
    savePpm(image, std::string(ROLLWISP_SCREENSHOT_DIR) + "/wine-desktop-at-rest.ppm");
    std::printf("frame counter on the desktop: %s\n",
                readText(image, frameCounter, TextColour::overlayYellow, "desktop-fps").c_str());
    EXPECT_TRUE(waitUntil([&] {
      press(XK_Escape);
      return !desktop.running();
    })) << "the desktop program did not end after Escape";
    return image;
  }

  // Asks the window manager to activate the window until it has the focus, as a person clicks
  // its task bar button again when the first click did nothing; every other time the window
  // itself is clicked, as a person does when the task bar did not help (said when it was).
  bool activate(Window target) {
    int attempt = 0;
    return waitUntil([&] {
      const std::optional<Placement> area = x.placement(target);
      if (++attempt % 2 == 0 && area) {
        std::printf("activation %d of 0x%lx asked for in vain: clicking into it\n", attempt - 1,
                    target);
        std::fflush(stdout);
        x.click(area->x + area->width / 2, area->y + area->height / 2);
      } else {
        x.activate(target);
      }
      return waitUntil([&] { return x.focusedWindow() == target; }, milliseconds(2000));
    });
  }

  // Escape until the program has gone; its exit code.
  std::optional<int> exitOnEscape() {
    EXPECT_TRUE(pressUntil(XK_Escape, [&] { return !run->running(); }))
        << "the program did not end after Escape; the focus is on " << x.focusedWindow()
        << ", the program's window is " << window;
    if (run->running()) {
      savePpm(x.capture(screen), std::string(ROLLWISP_SCREENSHOT_DIR) + "/wine-no-escape.ppm");
    }
    return run->waitExit(milliseconds(0));
  }

  static std::string tail(const std::string& text) {
    return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
  }

  XDisplay x;
  std::string package;
  std::string wine;
  Placement client;
  Placement screen;
  std::unique_ptr<ProgramRun> run;
  Window window = 0;
  double secondsToScene = 0.0;
  // The overlay's first line, the frame counter, which changes as frames are drawn.
  const Region frameCounter{0, 0, 120, 20};
  Image counterBefore;
};

TEST_F(WineProgramTest, ShowsTheSceneAsTheDesktopProgramDoes) {
  const Image desktop = desktopAtRest();
  ASSERT_FALSE(HasFatalFailure());
  start();
  std::printf("window with the scene %.1f s after wine started\n", secondsToScene);
  // Centred on the screen, where no window manager places it elsewhere.
  if (x.windowManagerName().empty()) {
    EXPECT_EQ(client,
              (Placement{(screen.width - client.width) / 2, (screen.height - client.height) / 2,
                         client.width, client.height}));
  }
  const int belowText = client.height * overlayRows / 540;
  const Region scene{0, belowText, client.width, client.height - belowText};
  const Image windows = restingWithoutSpring([this] { return shot(); });
  savePpm(windows, std::string(ROLLWISP_SCREENSHOT_DIR) + "/wine-at-rest.ppm");
  ASSERT_EQ(desktop.width, windows.width);
  ASSERT_EQ(desktop.height, windows.height);

  const double psnr =
      peakSignalToNoise(desktop, windows, Region{0, 0, windows.width, windows.height});
  const double psnrBelowText = peakSignalToNoise(desktop, windows, scene);
  std::printf(
      "peak signal-to-noise ratio against the desktop program: %.2f dB, %.2f dB below "
      "the text\n",
      psnr, psnrBelowText);
  EXPECT_GE(psnr, leastPeakSignalToNoise);
  EXPECT_GE(psnrBelowText, leastPeakSignalToNoiseBelowText);
  // The same scene in the parts a person looks at first.
  EXPECT_LT(meanDifference(desktop, windows, floorArea), 12.0);
  EXPECT_GT(yellowPixels(windows, textArea), yellowPixels(desktop, textArea) / 2);
  std::printf("frame counter under Wine: %s\n",
              readText(windows, frameCounter, TextColour::overlayYellow, "wine-fps").c_str());
  EXPECT_EQ(exitOnEscape(), 0) << tail(run->standardError());
}

TEST_F(WineProgramTest, KeysDriveTheBallAndChangeTheView) {
  start();
  const Image before = steadyShot("before-driving");

  // W rolls the ball forwards: the floor streams past under it.
  const bool moved =
      pressUntil(XK_w, [&] { return meanDifference(before, shot(), floorArea) > 8.0; });
  EXPECT_TRUE(moved) << "the picture did not move while W was held";
  const Image driven = steadyShot("after-driving");
  EXPECT_GT(meanDifference(before, driven, floorArea), 8.0);

  // H shows the help, more lines of yellow text; H again hides it. The text is counted left of
  // the ball, whose yellow half the settling camera moves.
  const Region left = textArea;
  const int statusText = yellowPixels(driven, left);
  const auto textNow = [&] { return yellowPixels(shot(), left); };
  EXPECT_TRUE(pressUntil(XK_h, [&] { return textNow() > statusText * 13 / 10; }))
      << "H did not show the help; yellow pixels " << yellowPixels(shot("no-help"), left)
      << " against " << statusText;
  shot("help");
  EXPECT_TRUE(pressUntil(XK_h, [&] { return textNow() < statusText * 12 / 10; }))
      << "H did not hide the help; yellow pixels " << yellowPixels(shot("help-stays"), left)
      << " against " << statusText;

  // T swaps the colour maps for white: the floor turns grey; T again brings them back.
  EXPECT_TRUE(pressUntil(XK_t, [&] { return meanSaturation(shot(), floorArea) < 5.0; }))
      << "T did not switch the textures off; saturation "
      << meanSaturation(shot("textures-stay"), floorArea);
  shot("textures-off");
  EXPECT_TRUE(pressUntil(XK_t, [&] { return meanSaturation(shot(), floorArea) > 20.0; }))
      << "T did not switch the textures on; saturation "
      << meanSaturation(shot("no-textures"), floorArea);

  // G shows the camera's lag graph with its bright line in the bottom-left corner, where the
  // ball's own bright green does not reach; G again hides it.
  const Region graph{0, client.height * 420 / 540, client.width / 4, client.height * 120 / 540};
  EXPECT_TRUE(pressUntil(XK_g, [&] { return graphLinePixels(shot(), graph) > 100; }))
      << "G did not show the lag graph; line pixels "
      << graphLinePixels(shot("no-lag-graph"), graph);
  shot("lag-graph");
  EXPECT_TRUE(pressUntil(XK_g, [&] { return graphLinePixels(shot(), graph) < 10; }))
      << "G did not hide the lag graph; line pixels "
      << graphLinePixels(shot("lag-graph-stays"), graph);
  EXPECT_EQ(exitOnEscape(), 0) << tail(run->standardError());
}

TEST_F(WineProgramTest, AltEnterCoversTheScreenAndComesBackToTheSameRectangle) {
  start();
  const Placement windowed = client;

  pressAltEnter();
  EXPECT_TRUE(waitUntil([&] { return x.placement(window) == screen; }))
      << "full screen is " << testing::PrintToString(x.placement(window));
  // The device was reset into the new mode and draws the scene again, over the whole screen.
  EXPECT_TRUE(waitUntil([&] { return showsScene(x.capture(screen), screen.width); }))
      << "no scene after the switch to full screen";
  savePpm(x.capture(screen), std::string(ROLLWISP_SCREENSHOT_DIR) + "/wine-full-screen.ppm");

  pressAltEnter();
  // Back on the same client rectangle. Whether Wine's X window also holds the client edge around
  // it differs from one mapping to the next under Wine 10, so the client area is compared.
  EXPECT_TRUE(waitUntil([&] { return clientArea() == windowed; }))
      << "back at " << testing::PrintToString(clientArea()) << ", left from "
      << testing::PrintToString(windowed);
  EXPECT_TRUE(waitUntil([&] { return showsScene(shot(), client.width); }))
      << "no scene after the switch back to the window";
  shot("windowed-again");
  EXPECT_EQ(exitOnEscape(), 0) << tail(run->standardError());
}

TEST_F(WineProgramTest, TheKeyboardComesBackWhenTheFocusDoes) {
  if (x.windowManagerName().empty()) {
    // Wine activates a window when its window manager hands it the focus (WM_TAKE_FOCUS), not
    // when the X focus merely comes back.
    GTEST_SKIP() << "moving the focus away and back takes a window manager; the run under "
                    "Openbox holds this test";
  }
  start();
  const Region left = textArea;
  const int statusText = yellowPixels(steadyShot("focused"), left);

  // Another window takes the focus: the program goes inactive and H reaches it not.
  const Window other = x.createWindow("Another program");
  ASSERT_TRUE(activate(other)) << "the other window did not get the focus";
  press(XK_h);
  pause(milliseconds(1000));

  // The window is activated again, as from a task bar: frames run again, the press made
  // elsewhere did not count, and the keyboard, acquired again, reads H.
  ASSERT_TRUE(activate(window)) << "the window did not get the focus back";
  const Image back = steadyShot("focus-back");
  EXPECT_LT(yellowPixels(back, left), statusText * 12 / 10)
      << "H pressed elsewhere showed the help";
  EXPECT_TRUE(pressUntil(XK_h, [&] { return yellowPixels(shot(), left) > statusText * 13 / 10; }))
      << "H did not reach the program after the focus came back";
  x.destroyWindow(other);
  EXPECT_EQ(exitOnEscape(), 0) << tail(run->standardError());
}

TEST_F(WineProgramTest, EscapeEndsWithExitCodeZeroAndEveryObjectReleased) {
  // Wine's own trace of the Direct3D 9 and DirectInput objects tells what was released.
  start("+d3d9,+dinput");
  EXPECT_EQ(exitOnEscape(), 0) << tail(run->standardError());
  // Every resource, effect, font and mesh holds the device: its count reaches 0 only when all
  // of them are gone; the Direct3D object goes after it.
  const std::vector<std::string> trace = lines(run->standardError());
  const auto device = firstLine(trace, {":d3d9_device_Release ", "decreasing refcount to 0."});
  const auto direct3d = firstLine(trace, {":d3d9_Release ", "decreasing refcount to 0."});
  ASSERT_TRUE(device.has_value()) << "the device was not released";
  ASSERT_TRUE(direct3d.has_value()) << "the Direct3D object was not released";
  EXPECT_LT(*device, *direct3d) << "the Direct3D object went first";
  EXPECT_TRUE(firstLine(trace, {":dinput_device_Release ", ", ref 0."}).has_value())
      << "the keyboard device was not released";
  EXPECT_TRUE(
      firstLine(trace, {":dinput", "_Release iface ", "decreasing refcount to 0."}).has_value())
      << "the DirectInput object was not released";
}

}  // namespace
}  // namespace rollwisp::e2e
