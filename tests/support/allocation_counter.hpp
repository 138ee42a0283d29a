#pragma once
// Counts the calls of operator new (every form) that the current thread makes while counting is
// on. Linking allocation_counter.cpp replaces the program's global allocation operators, so an
// executable that links it counts every C++ allocation; C allocations (malloc) are not seen.

#include <cstddef>

namespace rollwisp {

void startCountingAllocations();
// Stops counting and gives the calls counted since the start.
long stopCountingAllocations();
// The largest block asked for while counting was last on.
std::size_t largestCountedAllocation();

}  // namespace rollwisp
