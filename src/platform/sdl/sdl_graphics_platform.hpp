#pragma once
// The graphics seam on SDL: the OpenGL 3.3 device on contexts that SDL makes. A WindowHandle in
// this backend is the SDL_Window* itself.

#include <memory>

#include "gfx/graphics.hpp"

namespace rollwisp::sdl {

class SdlGraphicsPlatform final : public GraphicsPlatform {
 public:
  std::unique_ptr<GraphicsSystem> createGraphicsSystem(std::uint32_t version) override;
};

}  // namespace rollwisp::sdl
