#include "web_graphics_platform.hpp"

#include <emscripten.h>

#include "gl/gl_api.hpp"
#include "gl/gl_graphics_system.hpp"
#include "web_gl_display.hpp"

namespace rollwisp::web {

namespace {

// clang-format off
// glClipControl as WebGL 2 has it, through EXT_clip_control; the device asks for it only where
// the context names that extension.
EM_JS(void, glClipControl, (GLenum origin, GLenum depth), {
  const extension = GLctx.getExtension('EXT_clip_control');
  if (extension) {
    extension.clipControlEXT(origin, depth);
  }
});
// clang-format on

}  // namespace

std::unique_ptr<GraphicsSystem> WebGraphicsPlatform::createGraphicsSystem(std::uint32_t version) {
  if (version != sdkVersion) {
    return nullptr;
  }
  return std::make_unique<gl::GlGraphicsSystem>(std::make_unique<WebGlDisplay>());
}

}  // namespace rollwisp::web
