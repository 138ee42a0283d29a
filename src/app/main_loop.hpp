#pragma once
// Start-up, the frame step, the message loop and the release of the graphics objects; winMain
// and the steps it is made of (app/platform.hpp) run them in order.

namespace rollwisp {

// Creates the device and the content. On failure it releases whatever was made, shows one message
// box and returns false.
bool startUp();
// One frame of input and simulation: poll, command keys, frame count, ball driving, lag history.
void stepFrame(float elapsedSeconds);
// One pass of the loop while the window is active, once the queue is drained: measure the frame
// time, step the frame, fit the back buffer to the client, check the device and draw. False when
// the device needed a reset that failed; then nothing was drawn.
bool runActivePass();
// Runs until the quit message arrives; returns its exit code.
int runMessageLoop();
// Each releases whichever of its objects exist: content first, then what it was made with.
void releaseContent();
void releaseGraphics();

}  // namespace rollwisp
