#pragma once
// The back buffer: a multisampled framebuffer (colour, depth24-stencil8) that the scene is drawn
// into and that present resolves straight into the window's framebuffer. Where the driver
// refuses that one blit (a colour format unlike the window's, or a drawable of another size), it
// resolves into a single-sampled buffer first and copies that to the window.

#include <cstdint>

#include "gl_api.hpp"

namespace rollwisp::gl {

// The colour format whose samples resolve straight into the window's framebuffer: the current
// context's default framebuffer, with or without alpha.
GLenum windowColorFormat();

class GlRenderTargets {
 public:
  GlRenderTargets() = default;
  ~GlRenderTargets();
  GlRenderTargets(const GlRenderTargets&) = delete;
  GlRenderTargets& operator=(const GlRenderTargets&) = delete;

  // Replaces the buffers; samples 0 means no multisampling. False (and no buffers) when the
  // driver refuses the size, the format or the sample count.
  bool rebuild(std::int32_t width, std::int32_t height, std::uint32_t samples, GLenum colorFormat);
  void release();

  bool valid() const { return drawFramebuffer_ != 0; }
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  GLuint drawFramebuffer() const { return drawFramebuffer_; }
  GLenum colorFormat() const { return colorFormat_; }

  // Makes the multisampled buffer the target of drawing and clearing.
  void bindForDrawing() const;
  // Puts the image into the window's framebuffer, scaled to the drawable's size; true when one
  // blit did it.
  bool resolveToWindow(std::int32_t drawableWidth, std::int32_t drawableHeight);

 private:
  bool resolveDirectly();
  void resolveInTwoSteps(std::int32_t drawableWidth, std::int32_t drawableHeight);

  GLuint drawFramebuffer_ = 0;
  GLuint colorBuffer_ = 0;
  GLuint depthStencilBuffer_ = 0;
  GLuint resolveFramebuffer_ = 0;
  GLuint resolveColorBuffer_ = 0;
  GLenum colorFormat_ = GL_RGBA8;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  // Direct until a blit fails; checked once, on the first direct resolve after a rebuild.
  bool direct_ = false;
  bool directChecked_ = false;
};

}  // namespace rollwisp::gl
