#pragma once
// The frame clock on SDL's performance counter.

#include "motion/clock.hpp"

namespace rollwisp::sdl {

class SdlClock final : public Clock {
 public:
  std::int64_t frequency() override;
  std::int64_t counter() override;
};

}  // namespace rollwisp::sdl
