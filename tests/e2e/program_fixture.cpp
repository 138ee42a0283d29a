#include "program_fixture.hpp"

#include <X11/keysym.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "wait_until.hpp"

namespace rollwisp::e2e {

using std::chrono::milliseconds;

void pause(milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

std::string readText(const Image& image, const Region& region, TextColour colour,
                     const std::string& name) {
  constexpr int scale = 3;
  Image crop{region.width * scale, region.height * scale, {}};
  for (int y = 0; y < crop.height; ++y) {
    for (int x = 0; x < crop.width; ++x) {
      const std::size_t at =
          (static_cast<std::size_t>(region.y + y / scale) * image.width + region.x + x / scale) * 3;
      const int r = image.rgb[at];
      const int g = image.rgb[at + 1];
      const int b = image.rgb[at + 2];
      const bool text =
          colour == TextColour::overlayYellow ? r > 150 && g > 150 && b < 110 : r + g + b < 300;
      crop.rgb.insert(crop.rgb.end(), 3, text ? 0 : 255);
    }
  }
  const std::string path = std::string(ROLLWISP_SCREENSHOT_DIR) + "/" + name + ".ppm";
  savePpm(crop, path);
  std::string text;
  if (FILE* reader = popen(("tesseract " + path + " stdout --psm 6 2>/dev/null").c_str(), "r")) {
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

void ProgramTest::start(std::optional<int> processor) {
  ASSERT_TRUE(waitUntil([&] { return !x.findWindow("Rollwisp").has_value(); }))
      << "a window of an earlier run is still there";
  run = std::make_unique<ProgramRun>(ROLLWISP_EXECUTABLE, ROLLWISP_SOURCE_DIR, processor);
  std::optional<Window> found;
  ASSERT_TRUE(waitUntil([&] { return (found = x.findWindow("Rollwisp")).has_value(); }))
      << "no window; standard error: " << run->standardError();
  window = *found;
  ASSERT_TRUE(waitUntil([&] { return yellowPixels(shot(), textArea) > 200; }))
      << "the overlay text never appeared";
}

Image ProgramTest::shot() {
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
  pause(keyHold);
}

Image ProgramTest::steadyShot(const std::string& name) {
  Image before = shot();
  EXPECT_TRUE(waitUntil([&] {
    pause(milliseconds(300));
    Image after = shot();
    const bool steady = meanDifference(before, after, floorArea) < 0.5;
    before = std::move(after);
    return steady;
  }));
  savePpm(before, std::string(ROLLWISP_SCREENSHOT_DIR) + "/" + name + ".ppm");
  return before;
}

void ProgramTest::expectExitOnEscape() {
  ASSERT_TRUE(waitUntil([&] {
    press(XK_Escape);
    return !run->running();
  })) << "the program did not end after Escape";
  EXPECT_EQ(run->waitExit(milliseconds(0)), 0) << run->standardError();
}

}  // namespace rollwisp::e2e
