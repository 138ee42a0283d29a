#pragma once
// The graphics seam in the browser: the OpenGL device on WebGL 2 contexts of the page's canvas.

#include <memory>

#include "gfx/graphics.hpp"

namespace rollwisp::web {

class WebGraphicsPlatform final : public GraphicsPlatform {
 public:
  std::unique_ptr<GraphicsSystem> createGraphicsSystem(std::uint32_t version) override;
};

}  // namespace rollwisp::web
