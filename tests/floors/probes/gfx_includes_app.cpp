// Must not compile: gfx stands below app, so the include roots the gfx library sees hold no app/.
#include "app/main_window.hpp"
