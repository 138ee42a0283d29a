// Before X11's headers, whose None macro GoogleTest cannot take.
#include <gtest/gtest.h>

#include "first_frame.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "program_run.hpp"
#include "wait_until.hpp"

namespace rollwisp::e2e {

namespace fs = std::filesystem;

Image readPpm(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  int width = 0;
  int height = 0;
  int maximum = 0;
  file >> magic >> width >> height >> maximum;
  // Formatted reading stops right after the maximum, so the one whitespace byte that ends the
  // header must be taken here; left in place it would shift the pixels by a byte.
  file.get();
  if (!file || magic != "P6" || maximum != 255 || width <= 0 || height <= 0) {
    return {};
  }
  Image image{width, height,
              std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  file.read(reinterpret_cast<char*>(image.rgb.data()),
            static_cast<std::streamsize>(image.rgb.size()));
  // A file with fewer pixel bytes than the header promises fails the read and gives an empty
  // image.
  return file ? image : Image{};
}

Image firstFrameOf(const std::string& executable, const std::vector<std::string>& arguments,
                   const std::string& name, const std::string& capture) {
  const std::string path = std::string(ROLLWISP_SCREENSHOT_DIR) + "/" + name + ".ppm";
  fs::create_directories(ROLLWISP_SCREENSHOT_DIR);
  // A picture left by an earlier run would end the wait below at once and be taken for this
  // program's frame.
  fs::remove(path);
  ProgramRun run(
      executable, ROLLWISP_SOURCE_DIR, std::nullopt,
      [&path, &capture] {
        setenv("LD_PRELOAD", capture.c_str(), 1);
        setenv("ROLLWISP_FIRST_FRAME_CAPTURE", path.c_str(), 1);
      },
      arguments);
  // The program ending also stops the wait, so the second check tells an early exit from a
  // timeout.
  EXPECT_TRUE(waitUntil([&] { return fs::exists(path) || !run.running(); }))
      << name << " presented no frame; standard error: " << run.standardError();
  EXPECT_TRUE(fs::exists(path)) << name << " ended before its first frame: " << run.standardError();
  return readPpm(path);
}

}  // namespace rollwisp::e2e
