#pragma once
// What the scene shows, as the command keys set it: the help text or the status, colour maps or
// the white texture, and whether the camera's lag graph is drawn.

namespace rollwisp {

// The overlay lists the keys instead of the status while set.
extern bool showHelp;
// Both objects sample the white texture instead of their colour maps while set.
extern bool texturesOff;
// The lag graph is drawn in the bottom-left corner while set.
extern bool showLagGraph;

// Back to the state at program start (tests).
void resetViewOptions();

}  // namespace rollwisp
