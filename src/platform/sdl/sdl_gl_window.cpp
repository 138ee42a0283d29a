#include "sdl_gl_window.hpp"

namespace rollwisp::sdl {

namespace {

// SDL's own defaults.
constexpr int defaultDepthBits = 16;
constexpr int defaultStencilBits = 0;

}  // namespace

SDL_Window* createGlWindow(const char* title, int x, int y, int width, int height, Uint32 flags) {
  // The attributes pick the window's visual when SDL makes the window, so they go first.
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
