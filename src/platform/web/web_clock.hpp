#pragma once
// The frame clock on the browser's monotonic clock (performance.now()), counted in microseconds.

#include "motion/clock.hpp"

namespace rollwisp::web {

class WebClock final : public Clock {
 public:
  std::int64_t frequency() override;
  std::int64_t counter() override;
};

}  // namespace rollwisp::web
