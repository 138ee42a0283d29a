/*
 * Chooses where frames are drawn and brings them to the window. rebuild() either adopts the
 * window's own framebuffer or makes separate buffers; bindForDrawing() aims at whichever it chose,
 * and resolveToWindow() does nothing for the first and blits the second. Whether a single blit
 * suffices is guessed from the colour formats in rebuild(), tested on the first direct resolve and
 * remembered in direct_. Everything but forget() and the plain getters issues GL calls, so the
 * context that owns the names must be current.
 */
#include "gl_render_targets.hpp"

#include "gl_errors.hpp"
#include "gl_features.hpp"

namespace rollwisp::gl {

namespace {

// Zero samples gives ordinary single-sampled storage. A refused allocation shows only as a GL
// error, which rebuild() looks for after making its buffers.
GLuint makeRenderbuffer(GLenum format, std::int32_t width, std::int32_t height,
                        std::uint32_t samples) {
  GLuint name = 0;
  glGenRenderbuffers(1, &name);
  glBindRenderbuffer(GL_RENDERBUFFER, name);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samples), format, width,
                                   height);
  return name;
}

// Of the bound draw framebuffer.
GLint attachmentBits(GLenum attachment, GLenum component) {
  // A failed query leaves this untouched, so it reads as 0 bits.
  GLint bits = 0;
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, component, &bits);
  return bits;
}

GLint windowBits(GLenum component) {
  // OpenGL ES names the default framebuffer's one colour buffer GL_BACK.
  return attachmentBits(currentContextIsEs() ? GL_BACK : GL_BACK_LEFT, component);
}

// The window's framebuffer holds depth and stencil as our own back buffer does.
bool windowHasDepthStencil() {
  GLint bound = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The sizes of a buffer the window lacks cannot be asked for.
  const bool present =
      attachmentBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) == GL_FRAMEBUFFER_DEFAULT &&
      attachmentBits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) == GL_FRAMEBUFFER_DEFAULT;
  // The sizes must match exactly: a window with 16-bit depth has both buffers present but still
  // fails here, and rebuild() makes its own.
  const bool sized = present &&
                     attachmentBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) == 24 &&
                     attachmentBits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) == 8;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(bound));
  // An error from an earlier call would also give false here, one reason why rebuild() clears them
  // first.
  return sized && glGetError() == GL_NO_ERROR;
}

}  // namespace

GLenum windowColorFormat() {
  // The sizes are asked of the bound framebuffer, so the window's is bound for the queries and the
  // caller's put back afterwards.
  GLint bound = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const GLint red = windowBits(GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE);
  const GLint green = windowBits(GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE);
  const GLint blue = windowBits(GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE);
  const GLint alpha = windowBits(GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(bound));
  if (red == 10 && green == 10 && blue == 10 && alpha == 2) {
    return GL_RGB10_A2;
  }
  // Any other window gets RGBA8 and, should that not match, the two-step resolve.
  return red == 8 && green == 8 && blue == 8 && alpha == 0 ? GL_RGB8 : GL_RGBA8;
}

GlRenderTargets::~GlRenderTargets() {
  release();
}

// GL ignores the name 0 when deleting, so this works for buffers never made and may be called
// repeatedly.
void GlRenderTargets::release() {
  glDeleteFramebuffers(1, &drawFramebuffer_);
  glDeleteFramebuffers(1, &resolveFramebuffer_);
  glDeleteRenderbuffers(1, &colorBuffer_);
  glDeleteRenderbuffers(1, &depthStencilBuffer_);
  glDeleteRenderbuffers(1, &resolveColorBuffer_);
  forget();
}

// Zero names and a cleared inWindow_ make valid() false. Clearing directChecked_ has the next
// buffers test the direct blit afresh; colorFormat_ keeps its old value.
void GlRenderTargets::forget() {
  drawFramebuffer_ = resolveFramebuffer_ = 0;
  colorBuffer_ = depthStencilBuffer_ = resolveColorBuffer_ = 0;
  width_ = height_ = 0;
  inWindow_ = direct_ = directChecked_ = false;
}

bool GlRenderTargets::rebuild(std::int32_t width, std::int32_t height, std::uint32_t samples,
                              GLenum colorFormat, bool drawableSized) {
  // Released first, so every early return below leaves the object without buffers.
  release();
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    return false;
  }
  if (!clearGlErrors()) {
    return false;
  }
  // Drawn in place, a frame needs no full-screen copy, which costs a software rasterizer as much
  // as a large part of the frame itself.
  if (samples == 0 && drawableSized && windowHasDepthStencil()) {
    // The names stay 0, which is the window's framebuffer to GL, so bindForDrawing() needs no case
    // of its own.
    inWindow_ = true;
    colorFormat_ = colorFormat;
    width_ = width;
    height_ = height;
    return true;
  }
  colorBuffer_ = makeRenderbuffer(colorFormat, width, height, samples);
  depthStencilBuffer_ = makeRenderbuffer(GL_DEPTH24_STENCIL8, width, height, samples);
  glGenFramebuffers(1, &drawFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depthStencilBuffer_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The window's framebuffer is left bound here, so bindForDrawing() must follow before drawing
  // into the new buffers.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Completeness alone does not settle it: a refused sample count or exhausted memory is reported
  // as a GL error.
  if (!complete || glGetError() != GL_NO_ERROR) {
    release();
    return false;
  }
  colorFormat_ = colorFormat;
  width_ = width;
  height_ = height;
  // Only a first guess; resolveDirectly() may still turn it to false.
  direct_ = colorFormat == windowColorFormat();
  return true;
}

void GlRenderTargets::bindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glViewport(0, 0, width_, height_);
}

// Returns false when two blits were needed, not when presenting failed.
bool GlRenderTargets::resolveToWindow(std::int32_t drawableWidth, std::int32_t drawableHeight) {
  if (inWindow_) {
    return true;
  }
  // A multisampled blit cannot scale, so a drawable of another size takes the two steps.
  const bool direct =
      direct_ && drawableWidth == width_ && drawableHeight == height_ && resolveDirectly();
  if (!direct) {
    resolveInTwoSteps(drawableWidth, drawableHeight);
  }
  // Both routes leave the window's framebuffer bound for drawing, so the back buffer is bound
  // again for the next frame. The viewport is not touched.
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  return direct;
}

bool GlRenderTargets::resolveDirectly() {
  // Drained so that the check after the blit reports on that blit alone.
  if (!directChecked_) {
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Asked once, not every frame: a driver that queues its commands would have to wait.
  if (!directChecked_) {
    directChecked_ = true;
    // On an error the caller falls back to two steps for this same frame, and the cleared direct_
    // sends later frames there at once until the next rebuild.
    direct_ = glGetError() == GL_NO_ERROR;
  }
  return direct_;
}

void GlRenderTargets::resolveInTwoSteps(std::int32_t drawableWidth, std::int32_t drawableHeight) {
  // Made on first need and kept until release(). It has the back buffer's size and format, as a
  // multisampled resolve requires.
  if (resolveFramebuffer_ == 0) {
    resolveColorBuffer_ = makeRenderbuffer(colorFormat_, width_, height_, 0);
    glGenFramebuffers(1, &resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              resolveColorBuffer_);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The image is single-sampled by now, so it may be stretched: a 640x360 buffer fills a 1280x720
  // drawable with linear filtering, while equal sizes copy texel for texel.
  const bool scaled = drawableWidth != width_ || drawableHeight != height_;
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                    scaled ? GL_LINEAR : GL_NEAREST);
}

}  // namespace rollwisp::gl
