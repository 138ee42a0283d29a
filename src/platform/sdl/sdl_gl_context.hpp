#pragma once
// An OpenGL context that SDL made for one of its windows: what the OpenGL device asks of its
// window.

#include <SDL.h>

#include "gl/gl_window.hpp"

namespace rollwisp::sdl {

class SdlGlContext final : public gl::GlWindow {
 public:
  // Takes the context; with ownsWindow, the window too, which goes with the context.
  SdlGlContext(SDL_Window* window, SDL_GLContext context, bool ownsWindow)
      : window_(window), context_(context), ownsWindow_(ownsWindow) {}
  ~SdlGlContext() override;
  SdlGlContext(const SdlGlContext&) = delete;
  SdlGlContext& operator=(const SdlGlContext&) = delete;

  bool makeCurrent() override;
  std::pair<std::int32_t, std::int32_t> drawableSize() const override;
  void setVerticalSync(bool on) override;
  void swap() override;

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
  bool ownsWindow_;
};

}  // namespace rollwisp::sdl
