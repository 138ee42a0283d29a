#pragma once
// A managed vertex buffer: a CPU copy that lock hands out and unlock uploads to the GL buffer, and
// that a lost context's buffer is made again from.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/graphics.hpp"
#include "gl_api.hpp"
#include "gl_restorable.hpp"

namespace rollwisp::gl {

class GlVertexBuffer final : public VertexBuffer, public GlRestorable {
 public:
  GlVertexBuffer(std::uint32_t length, GlRestoreList& restoreList);
  ~GlVertexBuffer() override;
  GlVertexBuffer(const GlVertexBuffer&) = delete;
  GlVertexBuffer& operator=(const GlVertexBuffer&) = delete;

  HResult lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) override;
  HResult unlock() override;
  void restore() override;

  GLuint name() const { return name_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  GLuint name_ = 0;
  std::vector<std::uint8_t> bytes_;
  bool locked_ = false;
  GlRestoreEntry restoreEntry_;
};

}  // namespace rollwisp::gl
