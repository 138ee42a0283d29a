#include "opengl_window.hpp"

#include <cstdlib>

namespace rollwisp::sdl {

namespace {

// SDL's own defaults.
constexpr int defaultDepthBits = 16;
constexpr int defaultStencilBits = 0;

}  // namespace

SDL_Window* createGlWindow(const char* title, int x, int y, int width, int height, Uint32 flags) {
  // The attributes pick the window's visual when SDL makes the window, so they go first. On X,
  // SDL takes a DirectColor visual wherever one matches them, and that visual's colormap would
  // stand between the frame and the screen; the window keeps the TrueColor kind that other
  // windows have (a setting made by the person who runs the program stands).
  setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* window = SDL_CreateWindow(title, x, y, width, height, flags | SDL_WINDOW_OPENGL);
  if (window == nullptr) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, defaultDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, defaultStencilBits);
    window = SDL_CreateWindow(title, x, y, width, height, flags | SDL_WINDOW_OPENGL);
  }
  return window;
}

}  // namespace rollwisp::sdl
