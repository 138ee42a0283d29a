#pragma once
// The keys that command the program rather than move the ball: quit, full screen, help text,
// textures, lag graph (the view options of scene/view_options.hpp) and the camera's spring.

namespace rollwisp {

// Acts on this frame's key presses; runs after the poll, before the ball is driven.
void handleCommandKeys();

}  // namespace rollwisp
