// The frame rate bench measures the program's own frame: its first frame, as presented, is the
// first frame of the program as a user starts it, pixel for pixel, at the same window size.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image_measures.hpp"
#include "program_run.hpp"
#include "wait_until.hpp"

namespace rollwisp::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// A binary PPM as the capture writes it; empty when it cannot be read.
Image readPpm(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  int width = 0;
  int height = 0;
  int maximum = 0;
  file >> magic >> width >> height >> maximum;
  file.get();
  if (!file || magic != "P6" || maximum != 255 || width <= 0 || height <= 0) {
    return {};
  }
  Image image{width, height,
              std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  file.read(reinterpret_cast<char*>(image.rgb.data()),
            static_cast<std::streamsize>(image.rgb.size()));
  return file ? image : Image{};
}

// The first frame that the executable presents, started from the source tree with arguments.
Image firstFrameOf(const std::string& executable, const std::vector<std::string>& arguments,
                   const std::string& name) {
  const std::string path = std::string(ROLLWISP_SCREENSHOT_DIR) + "/" + name + ".ppm";
  fs::create_directories(ROLLWISP_SCREENSHOT_DIR);
  fs::remove(path);
  ProgramRun run(
      executable, ROLLWISP_SOURCE_DIR, std::nullopt,
      [&path] {
        setenv("LD_PRELOAD", ROLLWISP_FIRST_FRAME_CAPTURE, 1);
        setenv("ROLLWISP_FIRST_FRAME_CAPTURE", path.c_str(), 1);
      },
      arguments);
  EXPECT_TRUE(waitUntil([&] { return fs::exists(path) || !run.running(); }))
      << name << " presented no frame; standard error: " << run.standardError();
  EXPECT_TRUE(fs::exists(path)) << name << " ended before its first frame: " << run.standardError();
  return readPpm(path);
}

// Pixels in which any channel differs.
int differingPixels(const Image& a, const Image& b) {
  int count = 0;
  for (std::size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3) {
    count += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
  }
  return count;
}

TEST(BenchFrameTest, FirstFrameIsTheProgramsFirstFrame) {
  const Image program = firstFrameOf(ROLLWISP_EXECUTABLE, {}, "program-first-frame");
  const Image bench = firstFrameOf(ROLLWISP_FRAME_RATE_BENCH, {"--size", "960x540", "1", "scene"},
                                   "bench-first-frame");
  ASSERT_EQ(program.width, 960);
  ASSERT_EQ(program.height, 540);
  ASSERT_EQ(bench.width, program.width);
  ASSERT_EQ(bench.height, program.height);
  // The frame shows the scene: the coloured floor below the ball, the status text.
  constexpr Region floorArea{0, 430, 960, 110};
  constexpr Region textArea{0, 0, 330, 300};
  EXPECT_GT(meanSaturation(program, floorArea), 20.0);
  EXPECT_GT(yellowPixels(program, textArea), 200);
  EXPECT_EQ(differingPixels(program, bench), 0)
      << "mean difference " << meanDifference(program, bench, Region{0, 0, 960, 540});
}

}  // namespace
}  // namespace rollwisp::e2e
