// Must not compile: formats and gfx share a floor, so the content readers see no graphics seam.
#include "gfx/graphics.hpp"
