// The lag history's ring of time columns: each column the largest lag of the frames that ran
// during it, long frames spanning several, the ring wrapping, and absurd inputs.

#include "scene/lag_history.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace rollwisp {
namespace {

constexpr std::size_t columns = LagHistory::columnCount;

// The newest count columns, oldest first.
std::vector<float> newest(const LagHistory& history, std::size_t count) {
  std::vector<float> values;
  for (std::size_t i = columns - count; i < columns; ++i) {
    values.push_back(history.column(i));
  }
  return values;
}

TEST(LagHistoryTest, StartsAtZero) {
  const LagHistory history;
  for (std::size_t i = 0; i < columns; ++i) {
    EXPECT_EQ(history.column(i), 0.0f) << i;
  }
  EXPECT_EQ(history.largest(), 0.0f);
}

TEST(LagHistoryTest, ColumnsHoldTheLargestLagOfTheFramesThatRanDuringThem) {
  struct Frame {
    float seconds;
    float lag;
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    std::vector<float> newestColumns;
  };
  // A column lasts 1/40 s: 1/64 s is 0.625 of one, 1/8 s five of them.
  const Case cases[] = {
      {"short frames share columns",
       {{1.0f / 64, 1},
        {1.0f / 64, 2},
        {1.0f / 64, 3},
        {1.0f / 64, 4},
        {1.0f / 64, 5},
        {1.0f / 64, 6},
        {1.0f / 64, 7},
        {1.0f / 64, 8}},
       {0, 2, 4, 5, 7, 8}},
      {"a long frame fills every column it spans",
       {{1.0f / 8, 1}, {1.0f / 8, 3}, {1.0f / 8, 2}},
       {0, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2}},
      {"a falling lag keeps the peak of its column",
       {{1.0f / 64, 9}, {1.0f / 64, 1}, {1.0f / 64, 1}, {1.0f / 64, 1}},
       {0, 9, 1}},
      {"a frame without time joins the next column",
       {{0.0f, 6}, {1.0f / 40, 2}, {1.0f / 40, 2}},
       {0, 6, 2}},
      {"a negative or NaN time counts as none, a NaN lag as none",
       {{-1.0f, 4},
        {std::numeric_limits<float>::quiet_NaN(), 5},
        {1.0f / 40, 1},
        {1.0f / 40, std::numeric_limits<float>::quiet_NaN()},
        {1.0f / 40, -3}},
       {0, 5, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LagHistory history;
    for (const Frame& frame : c.frames) {
      history.add(frame.seconds, frame.lag);
    }
    EXPECT_EQ(newest(history, c.newestColumns.size()), c.newestColumns);
  }
}

TEST(LagHistoryTest, AFrameAsLongAsTheWindowOrLongerFillsTheWholeRingOnce) {
  for (const float seconds :
       {LagHistory::windowSeconds, 3600.0f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(seconds);
    LagHistory history;
    history.add(1.0f / 8, 9.0f);
    history.add(seconds, 4.0f);
    for (std::size_t i = 0; i < columns; ++i) {
      ASSERT_EQ(history.column(i), 4.0f) << i;
    }
    // Nothing of the long frame is left over for the next column.
    history.add(1.0f / 40, 1.0f);
    EXPECT_EQ(history.column(columns - 1), 1.0f);
  }
}

TEST(LagHistoryTest, TheRingKeepsTheNewestColumnsOldestFirst) {
  LagHistory history;
  // 41 frames of five columns each: 205 columns, of which the first five fall out.
  for (int frame = 0; frame <= 40; ++frame) {
    history.add(1.0f / 8, static_cast<float>(frame));
  }
  for (std::size_t i = 0; i < columns; ++i) {
    ASSERT_EQ(history.column(i), static_cast<float>(i / 5 + 1)) << i;
  }
  EXPECT_EQ(history.largest(), 40.0f);
}

}  // namespace
}  // namespace rollwisp
