#pragma once
// Direct3DCreate9 and the IDirect3D9 object it gives.

#include "gfx/graphics.hpp"

namespace rollwisp::win32_d3d9 {

class D3d9GraphicsPlatform final : public GraphicsPlatform {
 public:
  std::unique_ptr<GraphicsSystem> createGraphicsSystem(std::uint32_t version) override;
};

}  // namespace rollwisp::win32_d3d9
