#include "web_clock.hpp"

#include <emscripten/html5.h>

#include <cmath>

namespace rollwisp::web {

namespace {

constexpr std::int64_t microsecondsPerSecond = 1000000;

}  // namespace

std::int64_t WebClock::frequency() {
  return microsecondsPerSecond;
}

// Milliseconds as a double, coarsened by the browser to tens of microseconds or more; the frame
// timer smooths over that.
std::int64_t WebClock::counter() {
  return static_cast<std::int64_t>(std::llround(emscripten_get_now() * 1000.0));
}

}  // namespace rollwisp::web
