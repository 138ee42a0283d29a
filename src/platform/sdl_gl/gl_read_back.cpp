/*
 * Copies the last resolved back buffer into memory as RGBA rows, top row first. A device that is
 * not a GlDevice, or has no valid targets, yields a default-constructed image.
 */
#include "gl_read_back.hpp"

#include <algorithm>

#include "gl_api.hpp"
#include "gl_device.hpp"

namespace rollwisp::sdl_gl {

ReadBackImage readBackPresented(GraphicsDevice& device) {
  ReadBackImage image;
  auto* glDevice = dynamic_cast<GlDevice*>(&device);
  if (glDevice == nullptr || !glDevice->renderTargets().valid()) {
    return image;
  }
  const GlRenderTargets& targets = glDevice->renderTargets();
  image.width = targets.width();
  image.height = targets.height();
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(image.height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.resolvedFramebuffer());
  // Alignment 1 makes GL write rows without padding, as rowBytes assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.rgba.resize(bottomUp.size());
  // GL returns the bottom row first, so the rows are reversed: with height 3, rows 0, 1, 2 go to
  // 2, 1, 0.
  for (std::int32_t row = 0; row < image.height; ++row) {
    std::copy_n(
        bottomUp.begin() + static_cast<std::ptrdiff_t>(row) * rowBytes, rowBytes,
        image.rgba.begin() + static_cast<std::ptrdiff_t>(image.height - 1 - row) * rowBytes);
  }
  return image;
}

}  // namespace rollwisp::sdl_gl
