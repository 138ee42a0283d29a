#pragma once
// The keys that command the program rather than move the ball: quit, full screen, help text,
// textures and the camera's spring.

namespace rollwisp {

// The overlay lists the keys instead of the status while set.
extern bool showHelp;
// Both objects sample the white texture instead of their colour maps while set.
extern bool texturesOff;

// Acts on this frame's key presses; runs after the poll, before the ball is driven.
void handleCommandKeys();

// Back to the state at program start (tests).
void resetCommandKeysState();

}  // namespace rollwisp
