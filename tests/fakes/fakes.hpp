#pragma once
// The fakes of the platform seams that the unit tests use.

#include "fakes/fake_clock.hpp"
#include "fakes/fake_gamepad.hpp"
#include "fakes/fake_keyboard.hpp"

#include "fakes/fake_graphics.hpp"
#include "fakes/fake_window_system.hpp"
