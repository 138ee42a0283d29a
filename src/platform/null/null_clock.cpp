/*
 * Reads the steady clock's raw ticks and derives ticks per second from its period: 1/1000000000
 * gives 1000000000.
 */
#include "null_clock.hpp"

#include <chrono>

namespace rollwisp::null {

std::int64_t NullClock::frequency() {
  using Period = std::chrono::steady_clock::period;
  return static_cast<std::int64_t>(Period::den / Period::num);
}

std::int64_t NullClock::counter() {
  return static_cast<std::int64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace rollwisp::null
