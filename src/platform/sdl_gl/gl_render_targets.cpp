/*
 * Owns the GL objects of an off-screen back buffer and moves its image to the window. A successful
 * rebuild has to come first; then each frame binds with bindForDrawing, draws, and ends with
 * resolveAndShow. The object is either complete or empty, with all names and sizes 0, because a
 * failed rebuild releases whatever it had made. Every non-trivial method, the destructor included,
 * needs the owning GL context to be current.
 */
#include "gl_render_targets.hpp"

#include "gl_errors.hpp"

namespace rollwisp::sdl_gl {

namespace {

// With samples 0 the storage is single-sampled, so the same helper serves both framebuffers.
// Errors are not checked here; rebuild collects them at its end.
GLuint makeRenderbuffer(GLenum format, std::int32_t width, std::int32_t height,
                        std::uint32_t samples) {
  GLuint name = 0;
  glGenRenderbuffers(1, &name);
  glBindRenderbuffer(GL_RENDERBUFFER, name);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samples), format, width,
                                   height);
  return name;
}

}  // namespace

GlRenderTargets::~GlRenderTargets() {
  release();
}

// GL ignores the name 0 when deleting, and the names are zeroed afterwards, so this can run on an
// empty or half-built object and can be repeated.
void GlRenderTargets::release() {
  glDeleteFramebuffers(1, &drawFramebuffer_);
  glDeleteFramebuffers(1, &resolveFramebuffer_);
  glDeleteRenderbuffers(1, &colorBuffer_);
  glDeleteRenderbuffers(1, &depthStencilBuffer_);
  glDeleteRenderbuffers(1, &resolveColorBuffer_);
  drawFramebuffer_ = resolveFramebuffer_ = 0;
  colorBuffer_ = depthStencilBuffer_ = resolveColorBuffer_ = 0;
  width_ = height_ = 0;
}

bool GlRenderTargets::rebuild(std::int32_t width, std::int32_t height, std::uint32_t samples) {
  release();
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    return false;
  }
  // Errors left from earlier calls must be gone first, or the glGetError at the end would blame
  // this rebuild for them.
  if (!clearGlErrors()) {
    return false;
  }
  colorBuffer_ = makeRenderbuffer(GL_RGBA8, width, height, samples);
  depthStencilBuffer_ = makeRenderbuffer(GL_DEPTH24_STENCIL8, width, height, samples);
  resolveColorBuffer_ = makeRenderbuffer(GL_RGBA8, width, height, 0);
  glGenFramebuffers(1, &drawFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depthStencilBuffer_);
  const bool drawComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glGenFramebuffers(1, &resolveFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            resolveColorBuffer_);
  const bool resolveComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A refused sample count or a failed allocation shows up as a GL error, so the completeness
  // checks alone are not enough.
  if (!drawComplete || !resolveComplete || glGetError() != GL_NO_ERROR) {
    release();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void GlRenderTargets::bindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glViewport(0, 0, width_, height_);
}

void GlRenderTargets::resolveAndShow(std::int32_t drawableWidth,
                                     std::int32_t drawableHeight) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
  // Resolving a multisampled buffer requires source and destination rectangles of the same size,
  // so this step cannot scale. Any scaling is left to the second blit, from the single-sampled
  // buffer.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A 640x480 buffer shown on a 1280x960 drawable is filtered linearly; at equal sizes the pixels
  // are copied exactly.
  const bool scaled = drawableWidth != width_ || drawableHeight != height_;
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                    scaled ? GL_LINEAR : GL_NEAREST);
  // Binds both the read and the draw target back to the multisampled buffer, so that later drawing
  // does not land in the window's framebuffer.
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
}

}  // namespace rollwisp::sdl_gl
