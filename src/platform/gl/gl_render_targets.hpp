#pragma once
// The back buffer. Single-sampled and of the drawable's size, it is the window's own framebuffer
// wherever that has a depth-stencil buffer of 24 and 8 bits: frames are drawn straight into it
// and present has nothing to copy. Otherwise it is a framebuffer of our own (colour,
// depth24-stencil8, multisampled or not) that present resolves straight into the window's
// framebuffer; where the driver refuses that one blit (a colour format unlike the window's, or a
// drawable of another size), it resolves into a single-sampled buffer first and copies that to
// the window.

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

  // Replaces the buffers; samples 0 means no multisampling, drawableSized that the window's
  // framebuffer has the size asked for. False (and no buffers) when the driver refuses the size,
  // the format or the sample count.
  bool rebuild(std::int32_t width, std::int32_t height, std::uint32_t samples, GLenum colorFormat,
               bool drawableSized);
  void release();
  // Lets go of buffers that died with a lost context, without deleting them.
  void forget();

  bool valid() const { return inWindow_ || drawFramebuffer_ != 0; }
  // Drawing goes straight into the window's framebuffer (drawFramebuffer() is 0 then).
  bool inWindow() const { return inWindow_; }
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  GLuint drawFramebuffer() const { return drawFramebuffer_; }
  GLenum colorFormat() const { return colorFormat_; }

  // Makes the back buffer the target of drawing and clearing.
  void bindForDrawing() const;
  // Puts the image into the window's framebuffer, scaled to the drawable's size; true when it was
  // drawn there or one blit did it.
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
  bool inWindow_ = false;
  // Direct until a blit fails; checked once, on the first direct resolve after a rebuild.
  bool direct_ = false;
  bool directChecked_ = false;
};

}  // namespace rollwisp::gl
