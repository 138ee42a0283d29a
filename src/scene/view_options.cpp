/*
 * Holds the view switches, all off at start and after a reset.
 */
#include "scene/view_options.hpp"

namespace rollwisp {

bool showHelp = false;
bool texturesOff = false;
bool showLagGraph = false;

void resetViewOptions() {
  showHelp = false;
  texturesOff = false;
  showLagGraph = false;
}

}  // namespace rollwisp
