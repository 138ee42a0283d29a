#include "support/gl_read_back.hpp"

#include <algorithm>

#include "gl/gl_api.hpp"
#include "gl/gl_device.hpp"

namespace rollwisp::gl {

namespace {

// The back buffer keeps the last image after present; resolved here into a buffer of its own, as
// the window's framebuffer is undefined after the swap.
void readOwnBackBuffer(const GlRenderTargets& targets, std::uint8_t* bottomUp) {
  const std::int32_t width = targets.width();
  const std::int32_t height = targets.height();
  GLuint color = 0;
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  // A multisampled blit resolves only into the same format.
  glRenderbufferStorage(GL_RENDERBUFFER, targets.colorFormat(), width, height);
  GLuint resolved = 0;
  glGenFramebuffers(1, &resolved);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.drawFramebuffer());
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp);
  glBindFramebuffer(GL_FRAMEBUFFER, targets.drawFramebuffer());
  glDeleteFramebuffers(1, &resolved);
  glDeleteRenderbuffers(1, &color);
}

}  // namespace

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
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (targets.inWindow()) {
    // Drawn straight into the window: its back buffer, which Mesa keeps through the swap (a
    // driver that does not would show here as a picture other than the one drawn).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  } else {
    readOwnBackBuffer(targets, bottomUp.data());
  }
  image.rgba.resize(bottomUp.size());
  for (std::int32_t row = 0; row < image.height; ++row) {
    std::copy_n(
        bottomUp.begin() + static_cast<std::ptrdiff_t>(row) * rowBytes, rowBytes,
        image.rgba.begin() + static_cast<std::ptrdiff_t>(image.height - 1 - row) * rowBytes);
  }
  return image;
}

}  // namespace rollwisp::gl
