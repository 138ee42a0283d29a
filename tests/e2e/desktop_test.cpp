// The program on a desktop as a person has it, with a window manager or without one (CTest runs
// these tests both ways): the client area centred, full screen over the whole screen and back to
// the same rectangle however often, short key taps and quick Alt+Enter presses at a low frame
// rate, a minimised window that idles and draws again once restored, the window manager's own
// full screen mixed with Alt+Enter, Escape from full screen, and a manager that has no full
// screen to give.

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <regex>
#include <thread>
#include <vector>

#include "program_fixture.hpp"
#include "wait_until.hpp"

namespace rollwisp::e2e {
namespace {

using std::chrono::milliseconds;

// A person's quick keystroke.
constexpr milliseconds quickTap{60};
// The first line of the overlay, "FPS: ...", two pixels below the client area's top.
constexpr Region firstLineArea{0, 0, 240, 20};
// The bottom rows of the screen, black where a full-screen window does not reach.
constexpr Region screenBottom{0, 1000, 1920, 80};

// Busy threads on one processor, so that a program held to it gets only a small part of it.
class ProcessorHog {
 public:
  ProcessorHog(int processor, int threads) {
    for (int i = 0; i < threads; ++i) {
      threads_.emplace_back([this, processor] {
        cpu_set_t only;
        CPU_ZERO(&only);
        CPU_SET(processor, &only);
        pthread_setaffinity_np(pthread_self(), sizeof(only), &only);
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
    }
  }
  ~ProcessorHog() {
    stop_ = true;
    for (std::thread& thread : threads_) {
      thread.join();
    }
  }
  ProcessorHog(const ProcessorHog&) = delete;
  ProcessorHog& operator=(const ProcessorHog&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// The highest-numbered processor this test may use.
int lastAllowedProcessor() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  sched_getaffinity(0, sizeof(allowed), &allowed);
  for (int cpu = CPU_SETSIZE - 1; cpu > 0; --cpu) {
    if (CPU_ISSET(cpu, &allowed)) {
      return cpu;
    }
  }
  return 0;
}

bool centredWithinOnePixel(const Placement& client, int screenWidth, int screenHeight) {
  return client.width == screenWidth / 2 && client.height == screenHeight / 2 &&
         std::abs(2 * client.x + client.width - screenWidth) <= 2 &&
         std::abs(2 * client.y + client.height - screenHeight) <= 2;
}

class DesktopTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    windowManager = x.windowManagerName();
    RecordProperty("windowManager", windowManager.empty() ? "none" : windowManager);
  }

  void tap(KeySym key, milliseconds duration) {
    x.keyDown(key);
    pause(duration);
    x.keyUp(key);
  }

  // Alt+Enter as a person presses it, briefly.
  void altEnter() {
    x.keyDown(XK_Alt_L);
    pause(quickTap);
    tap(XK_Return, quickTap);
    pause(quickTap);
    x.keyUp(XK_Alt_L);
  }

  // Waits until the window's client area is the given rectangle.
  bool placedAt(const Placement& target) {
    return waitUntil([&] { return x.placement(window) == target; });
  }

  // The whole screen shows the scene: the overlay's first line where it belongs, read as text,
  // and no black band along the bottom.
  bool coversTheScreen(const std::string& name) {
    std::string line;
    const bool covers = waitUntil([&] {
      const Image screen = shot();
      if (screen.width != 1920 || litPixels(screen, screenBottom) < 150000) {
        return false;
      }
      line = readText(screen, firstLineArea, TextColour::overlayYellow, name);
      return line.rfind("FPS:", 0) == 0;
    });
    EXPECT_TRUE(covers) << "the first line reads \"" << line << "\"";
    return covers;
  }

  // The frame rate that the status text shows, once it is a positive number.
  std::optional<int> shownFrameRate(const std::string& name) {
    std::optional<int> rate;
    waitUntil(
        [&] {
          const std::string line = readText(shot(), firstLineArea, TextColour::overlayYellow, name);
          std::smatch number;
          if (std::regex_search(line, number, std::regex("FPS: *([0-9]+)")) &&
              std::stoi(number[1]) > 0) {
            rate = std::stoi(number[1]);
          }
          return rate.has_value();
        },
        milliseconds(60000));
    return rate;
  }

  // The program's processor share over two seconds once it has stopped drawing (the frame under
  // way when the window went away may take a while on all processors), beside the share it had
  // while drawing in the same run.
  double processorShareOnceIdle(double active) {
    EXPECT_TRUE(waitUntil([&] { return processorShare(milliseconds(500)) < active / 20; }))
        << "the program never stopped using the processor";
    return processorShare(milliseconds(2000));
  }

  // Whether a window manager runs, one without EWMH included.
  static bool managerRuns() {
    const char* command = std::getenv("ROLLWISP_E2E_WINDOW_MANAGER");
    return command != nullptr && *command != '\0';
  }

  // The overlay's first line where it belongs in the client area: the picture is drawn for the
  // window's size (drawn for a larger one, the top-left corner would be out of view).
  bool showsFirstLineAtTopLeft(const std::string& name) {
    std::string line;
    const bool shown = waitUntil([&] {
      line = readText(shot(), firstLineArea, TextColour::overlayYellow, name);
      return line.rfind("FPS:", 0) == 0;
    });
    EXPECT_TRUE(shown) << "the first line reads \"" << line << "\"";
    return shown;
  }

  // Alt+Enter twice where full screen is not to be had: each time standard error says so once
  // more, and the window stays where it was, in view, with the picture drawn for its size (drawn
  // for the monitor's, the top-left corner would be out of view).
  void expectAltEnterKeepsTheWindow(const std::string& saying,
                                    const std::optional<Placement>& where,
                                    const std::string& shotName) {
    for (int press = 1; press <= 2; ++press) {
      SCOPED_TRACE("Alt+Enter " + std::to_string(press));
      altEnter();
      EXPECT_TRUE(waitUntil([&] {
        const std::string error = run->standardError();
        std::size_t said = 0;
        for (std::size_t at = error.find(saying); at != std::string::npos;
             at = error.find(saying, at + 1)) {
          ++said;
        }
        return said >= static_cast<std::size_t>(press);
      })) << "standard error: "
          << run->standardError();
      EXPECT_EQ(x.placement(window), where);
      EXPECT_TRUE(x.viewable(window)) << "the window was hidden";
      EXPECT_TRUE(showsFirstLineAtTopLeft(shotName));
    }
  }

  // Alt goes down in one frame; Enter goes down in a later one and Alt comes up within a few
  // milliseconds of it, so that both arrive before the frame that reads Enter.
  void quickAltEnter() {
    x.keyDown(XK_Alt_L);
    pause(milliseconds(250));
    x.keyDown(XK_Return);
    pause(milliseconds(5));
    x.keyUp(XK_Alt_L);
    pause(milliseconds(25));
    x.keyUp(XK_Return);
  }

  std::string windowManager;
};

TEST_F(DesktopTest, ClientAreaIsCentredAtHalfTheScreen) {
  ASSERT_NO_FATAL_FAILURE(start());
  const int screenWidth = x.screenWidth();
  const int screenHeight = x.screenHeight();
  Placement client;
  EXPECT_TRUE(waitUntil([&] {
    client = x.placement(window).value_or(Placement{});
    return centredWithinOnePixel(client, screenWidth, screenHeight);
  })) << "the client area is "
      << testing::PrintToString(client);
  const Placement frame = x.framePlacement(window).value_or(Placement{});
  std::cout << "window manager " << (windowManager.empty() ? "none" : windowManager) << ": client "
            << testing::PrintToString(client) << ", frame " << testing::PrintToString(frame)
            << "\n";
  if (!windowManager.empty()) {
    // The window manager's frame is there, around the client area: the test saw a real one.
    EXPECT_LT(frame.y, client.y) << "no title bar above the client area";
    EXPECT_LE(frame.x, client.x);
    EXPECT_GE(frame.x + frame.width, client.x + client.width);
    EXPECT_GE(frame.y + frame.height, client.y + client.height);
  }
  expectExitOnEscape();
}

TEST_F(DesktopTest, TwentyRoundTripsOfAltEnterEndAtTheFirstRectangle) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(placedAt(windowed)) << "at " << testing::PrintToString(x.placement(window));
  const Placement firstClient = *x.placement(window);
  const Placement firstFrame = x.framePlacement(window).value_or(Placement{});

  for (int trip = 1; trip <= 20; ++trip) {
    SCOPED_TRACE("round trip " + std::to_string(trip));
    altEnter();
    ASSERT_TRUE(placedAt(fullScreen))
        << "full screen at " << testing::PrintToString(x.placement(window));
    ASSERT_TRUE(coversTheScreen("full_screen_first_line"));
    altEnter();
    ASSERT_TRUE(placedAt(firstClient)) << "back at " << testing::PrintToString(x.placement(window));
  }
  EXPECT_TRUE(waitUntil([&] { return yellowPixels(shot(), textArea) > 200; }))
      << "the window is not drawn after the round trips";
  const Placement lastClient = x.placement(window).value_or(Placement{});
  const Placement lastFrame = x.framePlacement(window).value_or(Placement{});
  EXPECT_EQ(lastClient, firstClient);
  EXPECT_EQ(lastFrame, firstFrame);
  std::cout << "window manager " << (windowManager.empty() ? "none" : windowManager)
            << ": client before " << testing::PrintToString(firstClient) << ", after "
            << testing::PrintToString(lastClient) << "; frame before "
            << testing::PrintToString(firstFrame) << ", after " << testing::PrintToString(lastFrame)
            << "\n";
  expectExitOnEscape();
}

TEST_F(DesktopTest, ShortTapsActOnceAtALowFrameRate) {
  // The program shares one processor with busy loops, so frames take long even on a fast one.
  const int processor = lastAllowedProcessor();
  ProcessorHog hog(processor, 7);
  ASSERT_NO_FATAL_FAILURE(start(processor));
  const std::optional<int> rateBefore = shownFrameRate("starved_rate_before");
  ASSERT_TRUE(rateBefore.has_value()) << "no frame rate could be read";
  // A third of a frame at the rate this run shows: a tap read only once a frame would be missed
  // more often than seen, whatever the host's speed.
  const milliseconds shortTap{std::max<long>(1, 1000 / (3 * *rateBefore))};

  const int statusText = yellowPixels(shot(), textArea);
  tap(XK_h, shortTap);
  EXPECT_TRUE(waitUntil([&] { return yellowPixels(shot(), textArea) > statusText * 3 / 2; }))
      << "a tap of H a third of a frame long did not show the help text";
  // Later frames have run once a tap of T has acted; the help text is still there, so H acted
  // once, not once per frame that saw it.
  const double colourful = meanSaturation(shot(), floorArea);
  tap(XK_t, shortTap);
  EXPECT_TRUE(waitUntil([&] { return meanSaturation(shot(), floorArea) < colourful / 3; }))
      << "a short tap of T did not turn the floor grey-white";
  EXPECT_GT(yellowPixels(shot("starved_help"), textArea), statusText * 3 / 2)
      << "the help text went away again";

  tap(XK_h, shortTap);
  EXPECT_TRUE(waitUntil([&] { return yellowPixels(shot(), textArea) < statusText * 5 / 4; }))
      << "a second short tap of H did not bring the status back";
  RecordProperty("framesPerSecond", *rateBefore);
  RecordProperty("tapMilliseconds", static_cast<int>(shortTap.count()));
  std::cout << "frame rate on one shared processor: " << *rateBefore << ", taps of "
            << shortTap.count() << " ms\n";
  expectExitOnEscape();
}

TEST_F(DesktopTest, MinimisedWindowIdlesAndDrawsAgainOnceRestored) {
  if (windowManager.empty()) {
    GTEST_SKIP() << "without a window manager nothing minimises a window";
  }
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(placedAt(windowed));
  const double active = activeProcessorShare();
  ASSERT_GT(active, 0.0) << "W held did not move the floor";
  x.minimise(window);
  ASSERT_TRUE(waitUntil([&] { return !x.viewable(window); })) << "the window was not minimised";
  const double idle = processorShareOnceIdle(active);
  EXPECT_LT(idle, active / 20) << "processor share minimised " << idle << ", drawing " << active;
  RecordProperty("minimisedProcessorPermille", static_cast<int>(idle * 1000));

  x.activate(window);
  ASSERT_TRUE(waitUntil([&] { return x.viewable(window); })) << "the window was not restored";
  EXPECT_TRUE(placedAt(windowed)) << "restored at " << testing::PrintToString(x.placement(window));
  EXPECT_TRUE(waitUntil([&] { return yellowPixels(shot(), textArea) > 200; }))
      << "nothing drawn after the restore";
  const double colourful = meanSaturation(shot(), floorArea);
  tap(XK_t, quickTap);
  EXPECT_TRUE(waitUntil([&] { return meanSaturation(shot(), floorArea) < colourful / 3; }))
      << "T did nothing after the restore";
  expectExitOnEscape();
}

TEST_F(DesktopTest, FullScreenThatLosesTheFocusIdlesAndComesBackFullScreen) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(placedAt(windowed));
  const double active = activeProcessorShare();
  ASSERT_GT(active, 0.0) << "W held did not move the floor";
  altEnter();
  ASSERT_TRUE(placedAt(fullScreen));
  ASSERT_TRUE(coversTheScreen("full_screen_before_focus_loss"));

  const Window other = x.createWindow("Rollwisp test focus");
  x.focus(other);
  if (!windowManager.empty()) {
    // A full-screen window gets out of the way of the one taking over.
    EXPECT_TRUE(waitUntil([&] { return !x.viewable(window); }))
        << "the full-screen window was not minimised";
  }
  const double idle = processorShareOnceIdle(active);
  EXPECT_LT(idle, active / 20) << "processor share without the focus " << idle << ", drawing "
                               << active;
  RecordProperty("unfocusedProcessorPermille", static_cast<int>(idle * 1000));

  // Without a window manager nothing would raise the program above the test's window again.
  x.destroyWindow(other);
  if (!windowManager.empty()) {
    x.activate(window);
  } else {
    x.focus(window);
  }
  ASSERT_TRUE(waitUntil([&] { return x.viewable(window); })) << "the window did not come back";
  EXPECT_TRUE(placedAt(fullScreen)) << "back at " << testing::PrintToString(x.placement(window));
  EXPECT_TRUE(coversTheScreen("full_screen_after_focus_loss"));
  altEnter();
  EXPECT_TRUE(placedAt(windowed)) << "windowed at " << testing::PrintToString(x.placement(window));
  expectExitOnEscape();
}

TEST_F(DesktopTest, QuickAltEnterAtALowFrameRateSwitchesEveryTime) {
  if (managerRuns() && !x.managerOffersFullScreen()) {
    GTEST_SKIP() << "this window manager has no full screen to switch to";
  }
  const int processor = lastAllowedProcessor();
  ProcessorHog hog(processor, 7);
  ASSERT_NO_FATAL_FAILURE(start(processor));
  const std::optional<int> rate = shownFrameRate("quick_alt_enter_rate");
  ASSERT_TRUE(rate.has_value()) << "no frame rate could be read";
  RecordProperty("framesPerSecond", *rate);
  ASSERT_TRUE(placedAt(windowed)) << "at " << testing::PrintToString(x.placement(window));

  constexpr int presses = 20;
  int switched = 0;
  bool full = false;
  for (int press = 1; press <= presses; ++press) {
    quickAltEnter();
    // A lost press leaves the window as it was; the next one is judged from there.
    if (waitUntil([&] { return x.placement(window) == (full ? windowed : fullScreen); },
                  milliseconds(15000))) {
      ++switched;
      full = !full;
    } else {
      ADD_FAILURE() << "press " << press << " was lost; the window is at "
                    << testing::PrintToString(x.placement(window));
    }
  }
  RecordProperty("quickPressesThatSwitched", switched);
  RecordProperty("framesPerSecond", *rate);
  std::cout << "window manager " << (windowManager.empty() ? "none" : windowManager) << ": "
            << switched << " of " << presses << " quick presses switched at " << *rate
            << " frames per second\n";
  EXPECT_EQ(switched, presses) << "standard error: " << run->standardError();
  if (full) {
    quickAltEnter();
    EXPECT_TRUE(placedAt(windowed));
  }
  expectExitOnEscape();
}

TEST_F(DesktopTest, ManagersOwnFullScreenAndAltEnterAgree) {
  if (!x.managerOffersFullScreen()) {
    GTEST_SKIP() << "no window manager with a full-screen state of its own";
  }
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(placedAt(windowed)) << "at " << testing::PrintToString(x.placement(window));
  const Placement firstClient = *x.placement(window);
  const auto fullScreenState = [&] { return x.hasWindowState(window, "_NET_WM_STATE_FULLSCREEN"); };

  // The manager makes the window full screen: the picture follows.
  x.setFullScreenState(window, true);
  ASSERT_TRUE(placedAt(fullScreen)) << "at " << testing::PrintToString(x.placement(window));
  ASSERT_TRUE(coversTheScreen("manager_full_screen"));
  // The program is full screen now, so Alt+Enter brings the window back where it was.
  altEnter();
  EXPECT_TRUE(waitUntil([&] { return x.placement(window) == firstClient && !fullScreenState(); }))
      << "after Alt+Enter at " << testing::PrintToString(x.placement(window));
  EXPECT_TRUE(showsFirstLineAtTopLeft("manager_full_screen_left_by_alt_enter"));
  altEnter();
  EXPECT_TRUE(waitUntil([&] { return x.placement(window) == fullScreen && fullScreenState(); }))
      << "after the second Alt+Enter at " << testing::PrintToString(x.placement(window));
  EXPECT_TRUE(coversTheScreen("alt_enter_full_screen_after_manager"));

  // The manager takes the window out of full screen: the program follows, back where it was.
  x.setFullScreenState(window, false);
  EXPECT_TRUE(placedAt(firstClient)) << "at " << testing::PrintToString(x.placement(window));
  EXPECT_TRUE(showsFirstLineAtTopLeft("manager_left_full_screen"));
  // And the next Alt+Enter enters full screen, not leaves it.
  altEnter();
  EXPECT_TRUE(waitUntil([&] { return x.placement(window) == fullScreen && fullScreenState(); }))
      << "after the third Alt+Enter at " << testing::PrintToString(x.placement(window));
  altEnter();
  EXPECT_TRUE(placedAt(firstClient)) << "at " << testing::PrintToString(x.placement(window));
  std::cout << "window manager " << windowManager << ": client "
            << testing::PrintToString(firstClient) << ", full screen "
            << testing::PrintToString(fullScreen) << "\n";
  expectExitOnEscape();
}

TEST_F(DesktopTest, EscapeFromFullScreenExitsZeroEveryTime) {
  constexpr int runs = 20;
  int zeros = 0;
  std::string codes;
  for (int attempt = 1; attempt <= runs; ++attempt) {
    SCOPED_TRACE("run " + std::to_string(attempt));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(placedAt(windowed));
    altEnter();
    ASSERT_TRUE(placedAt(fullScreen));
    ASSERT_TRUE(coversTheScreen("escape_from_full_screen"));
    ASSERT_TRUE(press(XK_Escape, [&] { return !run->running(); }))
        << "the program did not end after Escape";
    const int code = run->waitExit(milliseconds(0)).value_or(-1);
    EXPECT_EQ(code, 0) << run->standardError();
    zeros += code == 0 ? 1 : 0;
    if (!codes.empty()) {
      codes += ' ';
    }
    codes += std::to_string(code);
    run.reset();
  }
  RecordProperty("exitCodes", codes);
  std::cout << "window manager " << (windowManager.empty() ? "none" : windowManager)
            << ": exit codes " << codes << "\n";
  EXPECT_EQ(zeros, runs);
}

TEST_F(DesktopTest, ManagerWithoutFullScreenLeavesTheWindowAsItIsAndSaysSo) {
  if (!managerRuns() || x.managerOffersFullScreen()) {
    GTEST_SKIP() << "only under a window manager without the EWMH full-screen state";
  }
  ASSERT_NO_FATAL_FAILURE(start());
  // Where the manager put it, once it stays there.
  std::optional<Placement> settled;
  ASSERT_TRUE(waitUntil([&] {
    const std::optional<Placement> now = x.placement(window);
    pause(milliseconds(500));
    const bool same = now && now == x.placement(window);
    settled = now;
    return same;
  }));
  expectAltEnterKeepsTheWindow("full screen", settled, "no_full_screen_to_give");
  std::cout << "window manager without full screen: client " << testing::PrintToString(*settled)
            << "; standard error: " << run->standardError();
  expectExitOnEscape();
}

TEST_F(DesktopTest, FullScreenListedButNeverGivenLeavesTheWindowAsItIsAndSaysSo) {
  // tests/e2e/stubborn_window_manager.cpp
  if (windowManager != "stubborn") {
    GTEST_SKIP() << "only under the window manager that lists full screen and never gives it";
  }
  ASSERT_TRUE(x.managerOffersFullScreen());
  ASSERT_NO_FATAL_FAILURE(start());
  const Placement windowed{480, 270, 960, 540};
  ASSERT_TRUE(placedAt(windowed)) << "the client area is at "
                                  << testing::PrintToString(x.placement(window));
  expectAltEnterKeepsTheWindow("did not give full screen", windowed, "full_screen_not_given");
  std::cout << "window manager that lists full screen and never gives it: client "
            << testing::PrintToString(windowed) << "; standard error: " << run->standardError();
  expectExitOnEscape();
}

}  // namespace
}  // namespace rollwisp::e2e
