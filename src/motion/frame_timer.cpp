/*
 * Measures the time between frames, smooths it and counts frames per second. measureElapsed reads
 * the clock, files the new time in a short history unless it is far from the average, and returns
 * the mean of that history. countFrame separately adds up the times it is given and publishes
 * framesPerSecond. setFrameClock must come before the first measureElapsed, because the clock
 * pointer starts null and is used unchecked.
 */
#include "motion/frame_timer.hpp"

#include <cmath>

namespace rollwisp {

std::int32_t framesPerSecond = 0;

namespace {

constexpr int historyLength = 50;

Clock* frameClock = nullptr;

bool timerStarted = false;
std::int64_t counterFrequency = 0;
float secondsPerCount = 0.0f;
std::int64_t lastCounter = 0;
float frameTimes[historyLength] = {};
std::int32_t frameTimeCount = 0;
float averageFrameTime = 0.0f;

float frameTimeSum = 0.0f;
std::int32_t framesCounted = 0;

void acceptFrameTime(float sample) {
  for (int i = historyLength - 1; i > 0; --i) {
    frameTimes[i] = frameTimes[i - 1];
  }
  frameTimes[0] = sample;
  if (frameTimeCount < historyLength) {
    ++frameTimeCount;
  }
}

}  // namespace

void setFrameClock(Clock& clock) {
  frameClock = &clock;
}

float measureElapsed() {
  // The clock is read again below, so the first sample is close to 0 instead of the counter's
  // whole value.
  if (!timerStarted) {
    timerStarted = true;
    counterFrequency = frameClock->frequency();
    lastCounter = frameClock->counter();
    secondsPerCount = static_cast<float>(1.0 / static_cast<double>(counterFrequency));
  }
  const std::int64_t now = frameClock->counter();
  const std::int64_t delta = now - lastCounter;
  // This moves on even when the sample is rejected, so a stall is not measured again next frame.
  lastCounter = now;
  const auto sample =
      static_cast<float>(static_cast<double>(delta) * static_cast<double>(secondsPerCount));

  // A stall, or the first frame after the window was inactive, would jerk everything forward.
  if (std::fabs(sample - averageFrameTime) < 1.0f) {
    acceptFrameTime(sample);
  }
  float sum = 0.0f;
  for (int i = 0; i < frameTimeCount; ++i) {
    sum += frameTimes[i];
  }
  if (frameTimeCount > 0) {
    averageFrameTime = sum / static_cast<float>(frameTimeCount);
  }
  return averageFrameTime;
}

void countFrame(float elapsedSeconds) {
  // With frames of 0.25 s the sum reaches exactly 1.0 after four, and the fifth publishes 4.
  frameTimeSum += elapsedSeconds;
  // The frame that passes one second is not counted and the excess is dropped.
  if (frameTimeSum > 1.0f) {
    framesPerSecond = framesCounted;
    frameTimeSum = 0.0f;
    framesCounted = 0;
  } else {
    ++framesCounted;
  }
}

void resetFrameTimer() {
  timerStarted = false;
  counterFrequency = 0;
  secondsPerCount = 0.0f;
  lastCounter = 0;
  for (float& frameTime : frameTimes) {
    frameTime = 0.0f;
  }
  frameTimeCount = 0;
  averageFrameTime = 0.0f;
  frameTimeSum = 0.0f;
  framesCounted = 0;
  framesPerSecond = 0;
}

}  // namespace rollwisp
