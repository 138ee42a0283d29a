#pragma once
// A clock that tests drive by hand: the counter moves only when told, or by a fixed amount after
// every read.

#include <cstdint>

#include "motion/clock.hpp"

namespace rollwisp {

class FakeClock : public Clock {
 public:
  explicit FakeClock(std::int64_t countsPerSecond = 1'000'000);

  std::int64_t frequency() override;
  // Returns now, then moves now on by countsPerRead.
  std::int64_t counter() override;

  // Moves the counter on by the counts nearest to seconds.
  void advance(double seconds);

  std::int64_t countsPerSecond;
  std::int64_t now = 0;
  std::int64_t countsPerRead = 0;
  int frequencyReads = 0;
  int counterReads = 0;
};

}  // namespace rollwisp
