/*
 * Differences between counter() readings, divided by frequency(), give elapsed seconds; both
 * values are made signed.
 */
#include "sdl_clock.hpp"

#include <SDL.h>

namespace rollwisp::sdl {

std::int64_t SdlClock::frequency() {
  return static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
}

std::int64_t SdlClock::counter() {
  return static_cast<std::int64_t>(SDL_GetPerformanceCounter());
}

}  // namespace rollwisp::sdl
