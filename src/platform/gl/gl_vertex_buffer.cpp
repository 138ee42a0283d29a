/*
 * Construction and restoration after a lost context share one path, which makes a new GL buffer
 * and fills it from the CPU bytes, so the length given at construction fixes the size for good.
 */
#include "gl_vertex_buffer.hpp"

namespace rollwisp::gl {

GlVertexBuffer::GlVertexBuffer(std::uint32_t length, GlRestoreList& restoreList)
    : bytes_(length, 0), restoreEntry_(restoreList, *this) {
  restore();
}

void GlVertexBuffer::restore() {
  glGenBuffers(1, &name_);
  glBindBuffer(GL_ARRAY_BUFFER, name_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes_.size()), bytes_.data(),
               GL_STATIC_DRAW);
}

GlVertexBuffer::~GlVertexBuffer() {
  glDeleteBuffers(1, &name_);
}

HResult GlVertexBuffer::lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t) {
  // The offset is subtracted only once it is known to fit, so nothing wraps as offset + size
  // could: of 100 bytes, offset 90 takes size 10 but not 11.
  if (data == nullptr || locked_ || offset > bytes_.size() || size > bytes_.size() - offset) {
    return invalidCall;
  }
  *data = bytes_.data() + offset;
  locked_ = true;
  return okResult;
}

HResult GlVertexBuffer::unlock() {
  // Nothing was handed out, so nothing is handed over; the loader ignores the result.
  if (!locked_) {
    return okResult;
  }
  locked_ = false;
  glBindBuffer(GL_ARRAY_BUFFER, name_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes_.size()), bytes_.data());
  return okResult;
}

}  // namespace rollwisp::gl
