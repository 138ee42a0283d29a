#pragma once
// Polls a condition until it holds or a deadline passes: the machine may render in software on
// two processors, so waits are for conditions, with generous deadlines.

#include <chrono>
#include <thread>

namespace rollwisp::e2e {

inline constexpr std::chrono::seconds defaultDeadline{30};

template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds deadline = defaultDeadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace rollwisp::e2e
