#pragma once
// A message buffer holding NUL-terminated text.

#include <string>

#include "gfx/graphics.hpp"

namespace rollwisp::gl {

class GlMessageBuffer final : public MessageBuffer {
 public:
  explicit GlMessageBuffer(std::string text) : text_(std::move(text)) {}
  const void* bufferPointer() override { return text_.c_str(); }
  // The terminating NUL counts, as it is part of the buffer.
  std::uint32_t bufferSize() override { return static_cast<std::uint32_t>(text_.size() + 1); }

 private:
  std::string text_;
};

}  // namespace rollwisp::gl
