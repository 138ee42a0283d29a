#pragma once
// What a backend hands the portable program: its four services, then the entry point that runs
// the whole program on them.

#include <cstdint>

#include "base/platform_types.hpp"
#include "base/window_system.hpp"
#include "gfx/graphics.hpp"
#include "input/keyboard_source.hpp"
#include "motion/clock.hpp"

namespace rollwisp {

struct Platform {
  WindowSystem& window;
  GraphicsPlatform& graphics;
  KeyboardSource& keyboard;
  Clock& clock;
};

// Registers the window class, creates the window, the device and the content, shows the window
// and runs the message loop; returns the process exit code (0 after a normal quit, 1 when
// start-up failed).
int winMain(const Platform& platform, InstanceHandle instance, std::int32_t showCommand);

// What winMain does before its message loop: hands over the services, then the window class,
// the window, the device, the content and showing the window. False when a step failed; what
// the failed step left is released then.
bool startProgram(const Platform& platform, InstanceHandle instance, std::int32_t showCommand);
// What winMain does after its loop: releases every graphics object and unregisters the class.
void endProgram(InstanceHandle instance);

}  // namespace rollwisp
