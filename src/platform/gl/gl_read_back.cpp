/*
 * Copies the back buffer into CPU memory as RGBA rows, top row first. The image is blitted into a
 * temporary single-sampled framebuffer, since glReadPixels cannot read a multisampled one, then
 * read and turned upside down. A device of another kind, or one without valid targets, yields the
 * default image.
 */
#include "gl_read_back.hpp"

#include <algorithm>

#include "gl_api.hpp"
#include "gl_device.hpp"

namespace rollwisp::gl {

ReadBackImage readBackPresented(GraphicsDevice& device) {
  ReadBackImage image;
  auto* glDevice = dynamic_cast<GlDevice*>(&device);
  if (glDevice == nullptr || !glDevice->renderTargets().valid()) {
    return image;
  }
  const GlRenderTargets& targets = glDevice->renderTargets();
  image.width = targets.width();
  image.height = targets.height();
  // Widened before multiplying, so large images do not overflow 32 bits.
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(image.height));
  // The back buffer keeps the last image after present; resolved here into a buffer of its own,
  // as the window's framebuffer is undefined after the swap.
  GLuint color = 0;
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  // A multisampled blit resolves only into the same format.
  glRenderbufferStorage(GL_RENDERBUFFER, targets.colorFormat(), image.width, image.height);
  GLuint resolved = 0;
  glGenFramebuffers(1, &resolved);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.drawFramebuffer());
  glBlitFramebuffer(0, 0, image.width, image.height, 0, 0, image.width, image.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
  // Rows come without padding, as rowBytes assumes; the setting stays in the context afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // Drawing goes back to the back buffer before the temporary objects are deleted.
  glBindFramebuffer(GL_FRAMEBUFFER, targets.drawFramebuffer());
  glDeleteFramebuffers(1, &resolved);
  glDeleteRenderbuffers(1, &color);
  image.rgba.resize(bottomUp.size());
  // GL returns the bottom row first: with a height of 3, rows 0, 1 and 2 land in rows 2, 1 and 0.
  for (std::int32_t row = 0; row < image.height; ++row) {
    std::copy_n(
        bottomUp.begin() + static_cast<std::ptrdiff_t>(row) * rowBytes, rowBytes,
        image.rgba.begin() + static_cast<std::ptrdiff_t>(image.height - 1 - row) * rowBytes);
  }
  return image;
}

}  // namespace rollwisp::gl
