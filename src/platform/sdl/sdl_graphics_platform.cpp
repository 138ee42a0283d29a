/*
 * Builds the OpenGL graphics system on a new SdlGlDisplay, which it then owns; null for another
 * version or when SDL's video cannot start.
 */
#include "sdl_graphics_platform.hpp"

#include "gl/gl_graphics_system.hpp"
#include "sdl_gl_display.hpp"

namespace rollwisp::sdl {

std::unique_ptr<GraphicsSystem> SdlGraphicsPlatform::createGraphicsSystem(std::uint32_t version) {
  if (version != sdkVersion) {
    return nullptr;
  }
  auto display = std::make_unique<SdlGlDisplay>();
  if (!display->videoReady()) {
    return nullptr;
  }
  return std::make_unique<gl::GlGraphicsSystem>(std::move(display));
}

}  // namespace rollwisp::sdl
