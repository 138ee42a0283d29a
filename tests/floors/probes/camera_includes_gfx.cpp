// Must not compile: camera and gfx share a floor, so the camera library sees no gfx/.
#include "gfx/graphics.hpp"
