#pragma once
// The back buffer: a multisampled framebuffer (RGBA8 colour, depth24-stencil8) that the scene is
// drawn into, and a single-sampled one it is resolved into before it is shown.

#include <cstdint>

#include "gl_api.hpp"

namespace rollwisp::sdl_gl {

class GlRenderTargets {
 public:
  GlRenderTargets() = default;
  ~GlRenderTargets();
  GlRenderTargets(const GlRenderTargets&) = delete;
  GlRenderTargets& operator=(const GlRenderTargets&) = delete;

  // Replaces the buffers; samples 0 means no multisampling. False (and no buffers) when the
  // driver refuses the size or the sample count.
  bool rebuild(std::int32_t width, std::int32_t height, std::uint32_t samples);
  void release();

  bool valid() const { return drawFramebuffer_ != 0; }
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }

  // Makes the multisampled buffer the target of drawing and clearing.
  void bindForDrawing() const;
  // Resolves into the single-sampled buffer and copies that to the window's framebuffer, scaled
  // to the drawable's size.
  void resolveAndShow(std::int32_t drawableWidth, std::int32_t drawableHeight) const;
  // The single-sampled buffer holding the last shown image.
  GLuint resolvedFramebuffer() const { return resolveFramebuffer_; }

 private:
  GLuint drawFramebuffer_ = 0;
  GLuint colorBuffer_ = 0;
  GLuint depthStencilBuffer_ = 0;
  GLuint resolveFramebuffer_ = 0;
  GLuint resolveColorBuffer_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

}  // namespace rollwisp::sdl_gl
