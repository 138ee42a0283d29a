#pragma once
// The attribute locations that vertex shaders declare and the vertex declaration that feeds them:
// position at location 0, normal at 1, texture coordinate at 2, colour at 3.

#include <cstdint>
#include <vector>

#include "gfx/graphics.hpp"
#include "gl_api.hpp"

namespace rollwisp::gl {

inline constexpr GLuint positionLocation = 0;
inline constexpr GLuint normalLocation = 1;
inline constexpr GLuint texCoordLocation = 2;
inline constexpr GLuint colorLocation = 3;

class GlVertexDeclaration final : public VertexDeclaration {
 public:
  explicit GlVertexDeclaration(std::vector<VertexElement> elements)
      : elements_(std::move(elements)) {}
  const std::vector<VertexElement>& elements() const { return elements_; }

 private:
  std::vector<VertexElement> elements_;
};

// The elements up to the end marker; false for an element this backend cannot feed.
bool readVertexElements(const VertexElement* elements, std::vector<VertexElement>& out);

// The bytes from a vertex's start to the end of its last element.
std::uint32_t vertexBytes(const std::vector<VertexElement>& elements);

// Points the attributes of the bound vertex array at the bound array buffer.
void bindVertexAttributes(const std::vector<VertexElement>& elements, std::uint32_t stride,
                          std::uint32_t baseOffset);

}  // namespace rollwisp::gl
