/*
 * Passes class calls on to classes_ and posted messages to posted_, the state it shares with the
 * derived backend, whose knows decides which windows can be posted to.
 */
#include "stand_in_window_system.hpp"

#include "win32_values.hpp"

namespace rollwisp::win32_shape {

std::uint16_t StandInWindowSystem::registerClass(const WindowClass& windowClass) {
  return classes_.add(windowClass);
}

bool StandInWindowSystem::unregisterClass(const char* className, InstanceHandle) {
  return classes_.remove(className);
}

void StandInWindowSystem::translateMessage(const WindowMessage&) {
  // The program reads keys as states, not characters, so there is nothing to translate.
}

bool StandInWindowSystem::postMessage(WindowHandle window, std::uint32_t message,
                                      std::uintptr_t wParam, std::intptr_t lParam) {
  // Null skips knows because it addresses the thread; a handle that knows rejects queues nothing.
  if (window != nullptr && !knows(window)) {
    return false;
  }
  posted_.post(WindowMessage{window, message, wParam, lParam});
  return true;
}

void StandInWindowSystem::postQuitMessage(std::int32_t exitCode) {
  posted_.postQuit(exitCode);
}

std::uint32_t StandInWindowSystem::version() {
  return reportedVersion;
}

}  // namespace rollwisp::win32_shape
