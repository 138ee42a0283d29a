#pragma once
// The OpenGL 3.3 implementation of the graphics seam. A WindowHandle in this backend is the
// SDL_Window* itself.

#include <memory>

#include "gfx/graphics.hpp"

namespace rollwisp::sdl_gl {

class GlGraphicsPlatform final : public GraphicsPlatform {
 public:
  std::unique_ptr<GraphicsSystem> createGraphicsSystem(std::uint32_t version) override;
};

}  // namespace rollwisp::sdl_gl
