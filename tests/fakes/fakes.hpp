#pragma once
// The fakes of the platform seams that the unit tests use.

#include "fakes/fake_clock.hpp"
