/*
 * Reads the Windows performance counter and its rate; a counter difference divided by frequency()
 * gives seconds.
 */
#include "win32_clock.hpp"

#include <windows.h>

namespace rollwisp::win32_d3d9 {

std::int64_t Win32Clock::frequency() {
  LARGE_INTEGER value{};
  QueryPerformanceFrequency(&value);
  return value.QuadPart;
}

std::int64_t Win32Clock::counter() {
  LARGE_INTEGER value{};
  QueryPerformanceCounter(&value);
  return value.QuadPart;
}

}  // namespace rollwisp::win32_d3d9
