#pragma once
// What the end-to-end tests of the real program share: starting it and waiting for its first
// drawn frame, screenshots of its window, key presses, reading text with tesseract, and the
// placements and screen areas that a person looks at.

#include <gtest/gtest.h>

#include <X11/X.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "image_measures.hpp"
#include "phrase_match.hpp"
#include "program_run.hpp"
#include "x_display.hpp"

namespace rollwisp::e2e {

// Long enough for a frame to see the key down even when software rendering is slow.
inline constexpr std::chrono::milliseconds keyHold{400};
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
  void press(KeySym key);
  // A shot taken once the floor has stopped changing between two shots (the spring camera
  // settles after start-up and after driving).
  Image steadyShot(const std::string& name);
  // Presses Escape until the program has gone, as a person presses again when a slow frame
  // missed the first press.
  void expectExitOnEscape();

  XDisplay x;
  // What start() runs, and in which folder: the program built here, from the source tree's root.
  std::string executable = ROLLWISP_EXECUTABLE;
  std::string workingDirectory = ROLLWISP_SOURCE_DIR;
  std::unique_ptr<ProgramRun> run;
  Window window = 0;
};

}  // namespace rollwisp::e2e
