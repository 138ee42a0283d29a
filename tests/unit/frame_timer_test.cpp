#include "motion/frame_timer.hpp"

#include <gtest/gtest.h>

#include "fakes/fakes.hpp"

namespace rollwisp {
namespace {

// 1024 counts per second keep every sample an exact binary fraction.
class FrameTimerTest : public testing::Test {
 protected:
  void SetUp() override {
    resetFrameTimer();
    setFrameClock(clock);
  }
  void TearDown() override { resetFrameTimer(); }

  float frameOf(std::int64_t counts) {
    clock.now += counts;
    return measureElapsed();
  }

  FakeClock clock{1024};
};

TEST_F(FrameTimerTest, FirstCallTimesOnlyTheTwoReadsOfItsOwn) {
  FakeClock microseconds{1'000'000};
  microseconds.now = 123'456'789;
  microseconds.countsPerRead = 2;
  setFrameClock(microseconds);
  EXPECT_FLOAT_EQ(measureElapsed(), 2e-6f);
  EXPECT_EQ(microseconds.frequencyReads, 1);
  EXPECT_EQ(microseconds.counterReads, 2);
  // The history holds that one sample: the next average is over two.
  microseconds.now += 10'000 - 2;
  EXPECT_FLOAT_EQ(measureElapsed(), (2e-6f + 0.01f) / 2.0f);
  EXPECT_EQ(microseconds.frequencyReads, 1);
  EXPECT_EQ(microseconds.counterReads, 3);
}

TEST_F(FrameTimerTest, AveragesAcceptedSamplesUntilFiftyThenDropsTheOldest) {
  EXPECT_EQ(measureElapsed(), 0.0f);
  for (int accepted = 2; accepted <= 50; ++accepted) {
    EXPECT_FLOAT_EQ(frameOf(512), 0.5f * static_cast<float>(accepted - 1) / accepted) << accepted;
  }
  // The first, zero sample drops out now.
  EXPECT_EQ(frameOf(512), 0.5f);
  EXPECT_FLOAT_EQ(frameOf(256), (49 * 0.5f + 0.25f) / 50);
}

TEST_F(FrameTimerTest, RejectsFramesOneSecondOrMoreFromTheAverage) {
  measureElapsed();
  // Exactly one second away from the average of 0 is rejected; just under is accepted.
  EXPECT_EQ(frameOf(1024), 0.0f);
  EXPECT_EQ(frameOf(1023), 1023.0f / 1024.0f / 2.0f);
  const float average = frameOf(16);
  EXPECT_FLOAT_EQ(average, (1023.0f + 16.0f) / 1024.0f / 3.0f);
  // A stall, then a long pause: neither moves the average, and the next normal frame counts
  // from the last read rather than from before the stall.
  EXPECT_EQ(frameOf(2000), average);
  EXPECT_EQ(frameOf(50 * 1024), average);
  EXPECT_FLOAT_EQ(frameOf(16), (1023.0f + 16.0f + 16.0f) / 1024.0f / 4.0f);
}

TEST_F(FrameTimerTest, NeverChangesWhenEverySampleIsAnOutlier) {
  const float first = measureElapsed();
  for (int frame = 0; frame < 20; ++frame) {
    EXPECT_EQ(frameOf(1024 + 100 * frame), first);
  }
}

TEST_F(FrameTimerTest, ResetRestoresTheStartState) {
  measureElapsed();
  frameOf(300);
  for (int frame = 0; frame < 6; ++frame) {
    countFrame(0.25f);
  }
  ASSERT_EQ(framesPerSecond, 4);
  resetFrameTimer();
  EXPECT_EQ(framesPerSecond, 0);
  clock.now += 5000;
  // A fresh start: the frequency is read again and the history is empty.
  EXPECT_EQ(measureElapsed(), 0.0f);
  EXPECT_EQ(clock.frequencyReads, 2);
  EXPECT_EQ(frameOf(512), 0.25f);
}

TEST_F(FrameTimerTest, RatePublishesTheFramesOfEachSecondPassed) {
  struct Case {
    float frameTime;
    int framesBeforeFirstFigure;
    std::int32_t figure;
  };
  // At 0.25 s the sum is exactly 1.0 after four frames, which is not yet above one second. At
  // 0.7 s the excess is dropped: carried over, it would publish 0 every second time.
  const Case cases[] = {{0.25f, 4, 4}, {0.5f, 2, 2}, {0.7f, 1, 1}, {0.125f, 8, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameTime);
    resetFrameTimer();
    for (int frame = 0; frame < c.framesBeforeFirstFigure; ++frame) {
      countFrame(c.frameTime);
      EXPECT_EQ(framesPerSecond, 0);
    }
    for (int frame = 0; frame < 30; ++frame) {
      countFrame(c.frameTime);
      EXPECT_EQ(framesPerSecond, c.figure) << "frame " << frame;
    }
  }
}

}  // namespace
}  // namespace rollwisp
