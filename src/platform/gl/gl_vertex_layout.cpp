/*
 * Checks a vertex declaration and turns it into GL attribute pointers. readVertexElements admits
 * only elements whose usage and type the two lookup functions know, and the other functions rely
 * on that: they use the lookups without checking for failure.
 */
#include "gl_vertex_layout.hpp"

#include <algorithm>
#include <cstdint>

namespace rollwisp::gl {

namespace {

// A declaration cannot reasonably be longer; guards against a list without its end marker.
constexpr std::size_t maxElements = 64;

bool locationOf(std::uint8_t usage, GLuint& location) {
  switch (usage) {
    case declUsagePosition:
      location = positionLocation;
      return true;
    case declUsageNormal:
      location = normalLocation;
      return true;
    case declUsageTexCoord:
      location = texCoordLocation;
      return true;
    case declUsageColor:
      location = colorLocation;
      return true;
    default:
      return false;
  }
}

// Zero marks a type that cannot be fed, which readVertexElements takes as a refusal.
GLint componentsOf(std::uint8_t type) {
  switch (type) {
    case declTypeFloat2:
      return 2;
    case declTypeFloat3:
      return 3;
    case declTypeFloat4:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

bool readVertexElements(const VertexElement* elements, std::vector<VertexElement>& out) {
  if (elements == nullptr) {
    return false;
  }
  out.clear();
  for (std::size_t i = 0; i < maxElements; ++i) {
    const VertexElement& element = elements[i];
    // The stream number alone marks the end, so it is tested before the other fields are judged.
    if (element.stream == vertexElementEnd.stream) {
      return true;
    }
    GLuint location = 0;
    if (element.stream != 0 || componentsOf(element.type) == 0 ||
        !locationOf(element.usage, location) || element.usageIndex != 0) {
      return false;
    }
    out.push_back(element);
  }
  return false;
}

// Takes the furthest end, so elements may come in any order: three floats at 0, three at 12 and
// two at 24 end at 12, 24 and 32, giving 32.
std::uint32_t vertexBytes(const std::vector<VertexElement>& elements) {
  std::uint32_t bytes = 0;
  for (const VertexElement& element : elements) {
    const auto end =
        element.offset + static_cast<std::uint32_t>(componentsOf(element.type)) * sizeof(float);
    bytes = std::max(bytes, static_cast<std::uint32_t>(end));
  }
  return bytes;
}

void bindVertexAttributes(const std::vector<VertexElement>& elements, std::uint32_t stride,
                          std::uint32_t baseOffset) {
  // Attributes left enabled by an earlier layout would otherwise still be read from their old
  // buffer.
  for (GLuint location : {positionLocation, normalLocation, texCoordLocation, colorLocation}) {
    glDisableVertexAttribArray(location);
  }
  for (const VertexElement& element : elements) {
    GLuint location = 0;
    locationOf(element.usage, location);
    glEnableVertexAttribArray(location);
    // With a buffer bound, the pointer argument is a byte offset into it: the first vertex's
    // position plus the element's place in the vertex.
    glVertexAttribPointer(
        location, componentsOf(element.type), GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
        reinterpret_cast<const void*>(std::uintptr_t{baseOffset} + element.offset));
  }
}

}  // namespace rollwisp::gl
