// The frame rate bench measures the program's own frame: its first frame, as presented, is the
// first frame of the program as a user starts it, pixel for pixel, at the same window size.

#include <gtest/gtest.h>

#include <string>

#include "first_frame.hpp"
#include "image_measures.hpp"

namespace rollwisp::e2e {
namespace {

// Pixels in which any channel differs.
int differingPixels(const Image& a, const Image& b) {
  int count = 0;
  for (std::size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3) {
    count += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
  }
  return count;
}

TEST(BenchFrameTest, FirstFrameIsTheProgramsFirstFrame) {
  const Image program =
      firstFrameOf(ROLLWISP_EXECUTABLE, {}, "program-first-frame", ROLLWISP_FIRST_FRAME_CAPTURE);
  const Image bench = firstFrameOf(ROLLWISP_FRAME_RATE_BENCH, {"--size", "960x540", "1", "scene"},
                                   "bench-first-frame", ROLLWISP_FIRST_FRAME_CAPTURE);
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
