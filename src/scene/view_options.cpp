#include "scene/view_options.hpp"

namespace rollwisp {

bool showHelp = false;
bool texturesOff = false;

void resetViewOptions() {
  showHelp = false;
  texturesOff = false;
}

}  // namespace rollwisp
