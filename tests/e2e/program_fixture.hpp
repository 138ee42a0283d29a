#pragma once
// What the end-to-end tests of the real program share: starting it and waiting for its first
// drawn frame, screenshots of its window, key presses, reading text with tesseract, and the
// placements and screen areas that a person looks at.

#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "image_measures.hpp"
#include "phrase_match.hpp"
#include "program_run.hpp"
#include "wait_until.hpp"
#include "x_display.hpp"

namespace rollwisp::e2e {

// The longest a press holds its key: long enough for a slow frame to see it down, and shorter than
// the time after which a desktop repeats a held key (660 ms on Xvfb, 600 on sway), which would
// make a second press of it where the key goes up and down again between two frames.
inline constexpr std::chrono::milliseconds keyHold{400};
// The least time a person leaves between letting a key go and the next press. SDL takes a release
// and a press of one key that come a few milliseconds apart on X for the desktop repeating a held
// key, which would make the second press no press.
inline constexpr std::chrono::milliseconds keyGap{60};
inline const Placement windowed{480, 270, 960, 540};
inline const Placement fullScreen{0, 0, 1920, 1080};
// Areas of the 960 x 540 client: the overlay text in the top-left corner, left of the ball,
// and the floor below the ball.
inline constexpr Region textArea{0, 0, 330, 300};
inline constexpr Region floorArea{0, 430, 960, 110};

void pause(std::chrono::milliseconds duration);

enum class TextColour { overlayYellow, dark };

// Reads the text in an image with tesseract: reduced to black text on white, so that the scene
// behind the overlay does not confuse it, enlarged three times and blurred, so that the small
// font's glyphs have smooth edges (blocky ones are misread far more often, lone digits most). A
// line that the region's lower edge cuts through is left out: its tops read as noise on the line
// above. The image it read is saved under the given name. Compare what it reads with holdsPhrase.
std::string readText(const Image& image, const Region& region, TextColour colour,
                     const std::string& name);

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override;

  // Starts the program, on one processor when one is given, and waits until its window is
  // shown and has drawn the scene.
  void start(std::optional<int> processor = std::nullopt);
  // An empty image once the window has gone.
  Image shot();
  Image shot(const std::string& name);
  // Presses the key once, as a person does: down until what it does is seen or for keyHold at the
  // most, then up, and waits for what it does; false when that is never seen. A press that the
  // program lost fails.
  template <typename Condition>
  bool press(KeySym key, Condition seen) {
    std::this_thread::sleep_until(lastRelease_ + keyGap);
    x.keyDown(key);
    const bool early = waitUntil(seen, keyHold);
    x.keyUp(key);
    lastRelease_ = std::chrono::steady_clock::now();
    return early || waitUntil(seen);
  }
  // Alt+Enter the same way: Alt, then Enter, held until the switch is seen.
  template <typename Condition>
  bool pressAltEnter(Condition seen) {
    x.keyDown(XK_Alt_L);
    const bool answered = press(XK_Return, seen);
    x.keyUp(XK_Alt_L);
    return answered;
  }
  // A shot taken once the floor has stopped changing between two shots (the spring camera
  // settles after start-up and after driving).
  Image steadyShot(const std::string& name);
  // Presses Escape once and expects the program to end with exit code 0.
  void expectExitOnEscape();
  // The program's processor seconds per second over the time given.
  double processorShare(std::chrono::milliseconds time);
  // The same while it draws frame after frame, W held: what "no processor time" is measured
  // against in the same run, as hosts differ in speed. 0 when W did not move the floor.
  double activeProcessorShare();

  XDisplay x;
  // What start() runs, and in which folder: the program built here, from the source tree's root.
  std::string executable = ROLLWISP_EXECUTABLE;
  std::string workingDirectory = ROLLWISP_SOURCE_DIR;
  // Runs in the program's process before it starts: its environment, for example.
  std::function<void()> inChild;
  std::unique_ptr<ProgramRun> run;
  Window window = 0;

 private:
  std::chrono::steady_clock::time_point lastRelease_;
};

}  // namespace rollwisp::e2e
