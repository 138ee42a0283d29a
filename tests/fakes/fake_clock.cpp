/*
 * Serves a hand-set count as the time and tallies both kinds of read; at 1000 counts per second,
 * advance(0.0016) adds llround(1.6) = 2.
 */
#include "fake_clock.hpp"

#include <cmath>

namespace rollwisp {

FakeClock::FakeClock(std::int64_t countsPerSecond) : countsPerSecond(countsPerSecond) {}

std::int64_t FakeClock::frequency() {
  ++frequencyReads;
  return countsPerSecond;
}

std::int64_t FakeClock::counter() {
  ++counterReads;
  const std::int64_t value = now;
  now += countsPerRead;
  return value;
}

void FakeClock::advance(double seconds) {
  now += std::llround(seconds * static_cast<double>(countsPerSecond));
}

}  // namespace rollwisp
