#pragma once
// Smoothed frame time and the frames-per-second figure shown in the status text.

#include <cstdint>

#include "motion/clock.hpp"

namespace rollwisp {

// The clock measureElapsed reads; set once before the first frame.
void setFrameClock(Clock& clock);

// The average of up to the last 50 accepted frame times, in seconds. A frame time that differs
// from the current average by one second or more is not accepted.
float measureElapsed();

// Adds a frame time; once more than a second has been added up, publishes the frames counted.
void countFrame(float elapsedSeconds);

// The last published frames-per-second figure; 0 until the first publication.
extern std::int32_t framesPerSecond;

// Back to the state at program start (the clock stays).
void resetFrameTimer();

}  // namespace rollwisp
