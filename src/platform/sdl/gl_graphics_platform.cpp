/*
 * Gives out an OpenGL graphics system only when the caller's version equals sdkVersion and video
 * has started; otherwise the result is null.
 */
#include "gl_graphics_platform.hpp"

#include "gl_graphics_system.hpp"

namespace rollwisp::sdl_gl {

std::unique_ptr<GraphicsSystem> GlGraphicsPlatform::createGraphicsSystem(std::uint32_t version) {
  if (version != sdkVersion) {
    return nullptr;
  }
  auto system = std::make_unique<GlGraphicsSystem>();
  if (!system->videoReady()) {
    return nullptr;
  }
  return system;
}

}  // namespace rollwisp::sdl_gl
