#pragma once
// The high-resolution clock that frame timing reads: a monotonic counter and its frequency.

#include <cstdint>

namespace rollwisp {

class Clock {
 public:
  virtual ~Clock() = default;
  // Counts per second of counter().
  virtual std::int64_t frequency() = 0;
  // The current count; never goes backwards.
  virtual std::int64_t counter() = 0;
};

}  // namespace rollwisp
