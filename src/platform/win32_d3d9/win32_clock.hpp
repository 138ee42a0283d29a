#pragma once
// The performance counter as the frame timer's clock.

#include "motion/clock.hpp"

namespace rollwisp::win32_d3d9 {

class Win32Clock final : public Clock {
 public:
  std::int64_t frequency() override;
  std::int64_t counter() override;
};

}  // namespace rollwisp::win32_d3d9
