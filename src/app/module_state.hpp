#pragma once
// One switch back to the program's start state, so that each test begins where the program does.

namespace rollwisp {

// Releases every graphics object, clears the window, device, content, view-option, display-mode,
// timer and keyboard state, rebuilds the ball, the camera and the lag graph, and forgets the
// platform seams.
void resetModuleState();

}  // namespace rollwisp
