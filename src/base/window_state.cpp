/*
 * Holds the main window's shared state; windowSystem dereferences the stored pointer, so
 * setWindowSystem must supply a backend before its first use.
 */
#include "base/window_state.hpp"

namespace rollwisp {

WindowHandle mainWindow = nullptr;
std::int32_t clientWidth = 0;
std::int32_t clientHeight = 0;

namespace {

WindowSystem* windows = nullptr;

}  // namespace

void setWindowSystem(WindowSystem* system) {
  windows = system;
}

WindowSystem& windowSystem() {
  return *windows;
}

void resetWindowState() {
  mainWindow = nullptr;
  clientWidth = 0;
  clientHeight = 0;
  windows = nullptr;
}

}  // namespace rollwisp
