// Must not compile: the OpenGL device stands below the SDL desktop, which it must not know.
#include "sdl/sdl_window_system.hpp"
