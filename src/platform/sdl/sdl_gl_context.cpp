/*
 * Wraps one SDL window and its context, and frees the context before the window, which it destroys
 * only when it owns it.
 */
#include "sdl_gl_context.hpp"

#include "client_size.hpp"

namespace rollwisp::sdl {

SdlGlContext::~SdlGlContext() {
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  if (ownsWindow_) {
    SDL_DestroyWindow(window_);
  }
}

bool SdlGlContext::makeCurrent() {
  return SDL_GL_MakeCurrent(window_, context_) == 0;
}

std::pair<std::int32_t, std::int32_t> SdlGlContext::drawableSize() const {
  // A minimised window keeps its size in SDL but shows nothing.
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) {
    return {0, 0};
  }
  // A kept client size comes before SDL's own measure; without one, SDL is asked for the drawable
  // size in pixels.
  if (const ClientSize* kept = keptClientSize(window_)) {
    return {kept->width, kept->height};
  }
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return {width, height};
}

void SdlGlContext::setVerticalSync(bool on) {
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void SdlGlContext::swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace rollwisp::sdl
