#pragma once
// The frame clock on the C++ library's monotonic clock.

#include "motion/clock.hpp"

namespace rollwisp::null {

class NullClock final : public Clock {
 public:
  std::int64_t frequency() override;
  std::int64_t counter() override;
};

}  // namespace rollwisp::null
