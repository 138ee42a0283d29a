// Must not compile: the Win32 stand-in knows the window and keyboard seams only.
#include "gfx/graphics.hpp"
