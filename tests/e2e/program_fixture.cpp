/*
 * Drives the real program's window with key presses and turns what it shows into images and text.
 * start() comes first, as it sets the run and the window that the other fixture methods work on;
 * each wait polls fresh screenshots instead of trusting a fixed delay. readText needs no fixture:
 * it reduces a captured image to black on white, saves it and collects what tesseract prints.
 */
#include "program_fixture.hpp"

#include <X11/keysym.h>

#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "wait_until.hpp"

namespace rollwisp::e2e {

using std::chrono::milliseconds;

void pause(milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

namespace {

// Blurs the grey image in place with a box of 2 * radius + 1 pixels, across and then down.
void boxBlur(std::vector<int>& grey, int width, int height, int radius) {
  // The first pass writes to a second buffer: in place, pixels already blurred would feed into
  // their neighbours' sums.
  std::vector<int> pass(grey.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int sum = 0;
      int count = 0;
      for (int dx = -radius; dx <= radius; ++dx) {
        // Only pixels inside the image count, so edges do not darken: with radius 2, x = 0
        // averages three pixels, not five.
        if (x + dx >= 0 && x + dx < width) {
          sum += grey[static_cast<std::size_t>(y) * width + x + dx];
          ++count;
        }
      }
      pass[static_cast<std::size_t>(y) * width + x] = sum / count;
    }
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int sum = 0;
      int count = 0;
      for (int dy = -radius; dy <= radius; ++dy) {
        if (y + dy >= 0 && y + dy < height) {
          sum += pass[static_cast<std::size_t>(y + dy) * width + x];
          ++count;
        }
      }
      grey[static_cast<std::size_t>(y) * width + x] = sum / count;
    }
  }
}

}  // namespace

std::string readText(const Image& image, const Region& region, TextColour colour,
                     const std::string& name) {
  const auto isText = [&](int x, int y) {
    const std::size_t at =
        (static_cast<std::size_t>(region.y + y) * image.width + region.x + x) * 3;
    const int r = image.rgb[at];
    const int g = image.rgb[at + 1];
    const int b = image.rgb[at + 2];
    // Yellow needs low blue too, so white (255, 255, 255) is not taken for overlay text.
    return colour == TextColour::overlayYellow ? r > 150 && g > 150 && b < 110 : r + g + b < 300;
  };
  const auto blankRow = [&](int y) {
    for (int x = 0; x < region.width; ++x) {
      if (isText(x, y)) {
        return false;
      }
    }
    return true;
  };
  int rows = region.height;
  // Text in the last row means a line is cut. With 34 rows and the nearest blank row at 27, rows
  // becomes 27 and rows 0 to 26 stay.
  if (rows > 0 && !blankRow(rows - 1)) {
    int cut = rows - 1;
    while (cut >= 0 && !blankRow(cut)) {
      --cut;
    }
    // A region that is all one line keeps it.
    if (cut > 0) {
      rows = cut;
    }
  }
  constexpr int scale = 3;
  const int width = region.width * scale;
  const int height = rows * scale;
  std::vector<int> grey;
  grey.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      grey.push_back(isText(x / scale, y / scale) ? 0 : 255);
    }
  }
  boxBlur(grey, width, height, 2);
  boxBlur(grey, width, height, 2);
  Image crop{width, height, {}};
  crop.rgb.reserve(grey.size() * 3);
  for (const int value : grey) {
    crop.rgb.insert(crop.rgb.end(), 3, static_cast<std::uint8_t>(value));
  }
  const std::string path = std::string(ROLLWISP_SCREENSHOT_DIR) + "/" + name + ".ppm";
  savePpm(crop, path);
  std::string text;
  // One thread, as the browser tests run it: tesseract's OpenMP threads wait busily for each
  // other, which costs most when every processor is taken.
  const std::string command =
      "OMP_THREAD_LIMIT=1 tesseract " + path + " stdout --psm 6 2>/dev/null";
  // When tesseract cannot run, the text stays empty, which callers see as a phrase not found.
  if (FILE* reader = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof(buffer), reader) != nullptr) {
      text += buffer;
    }
    pclose(reader);
  }
  return text;
}

void ProgramTest::SetUp() {
  std::filesystem::create_directories(ROLLWISP_SCREENSHOT_DIR);
}

// A failed ASSERT returns from this method only, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
void ProgramTest::start(std::optional<int> processor) {
  ASSERT_TRUE(waitUntil([&] { return !x.findWindow("Rollwisp").has_value(); }))
      << "a window of an earlier run is still there";
  run = std::make_unique<ProgramRun>(executable, workingDirectory, processor);
  std::optional<Window> found;
  ASSERT_TRUE(waitUntil([&] { return (found = x.findWindow("Rollwisp")).has_value(); }))
      << "no window; standard error: " << run->standardError();
  window = *found;
  ASSERT_TRUE(waitUntil([&] { return yellowPixels(shot(), textArea) > 200; }))
      << "the overlay text never appeared";
}

Image ProgramTest::shot() {
  // Looked up for each shot, because switching to full screen moves and resizes the window.
  const std::optional<Placement> area = x.placement(window);
  return area ? x.capture(*area) : Image{};
}

Image ProgramTest::shot(const std::string& name) {
  Image image = shot();
  savePpm(image, std::string(ROLLWISP_SCREENSHOT_DIR) + "/" + name + ".ppm");
  return image;
}

void ProgramTest::press(KeySym key) {
  x.keyDown(key);
  pause(keyHold);
  x.keyUp(key);
  // The key stays up as long as it was down, so that a frame can see the release before the next
  // press.
  pause(keyHold);
}

Image ProgramTest::steadyShot(const std::string& name) {
  // Only the floor is compared: the overlay's frame rate figure may go on changing.
  Image image = steadyImage([this] { return shot(); }, floorArea);
  savePpm(image, std::string(ROLLWISP_SCREENSHOT_DIR) + "/" + name + ".ppm");
  return image;
}

void ProgramTest::expectExitOnEscape() {
  ASSERT_TRUE(waitUntil([&] {
    press(XK_Escape);
    return !run->running();
  })) << "the program did not end after Escape";
  // The program has already ended here, so no time is needed; a missing exit code fails the
  // comparison as well.
  EXPECT_EQ(run->waitExit(milliseconds(0)), 0) << run->standardError();
}

}  // namespace rollwisp::e2e
