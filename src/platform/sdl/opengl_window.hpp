#pragma once
// SDL's windows for the OpenGL device. A window's own framebuffer gets a depth-stencil buffer of
// 24 and 8 bits, as the device's back buffer has, so that a single-sampled frame is drawn
// straight into it.

#include <SDL.h>

namespace rollwisp::sdl {

// SDL_CreateWindow with SDL_WINDOW_OPENGL added to flags. Where the display offers no window with
// that depth-stencil buffer, the window gets SDL's default buffers (and the device a back buffer
// of its own); null when neither can be made.
SDL_Window* createGlWindow(const char* title, int x, int y, int width, int height, Uint32 flags);

}  // namespace rollwisp::sdl
