#pragma once
// A mesh as the readers give it: one indexed triangle list.

#include <cstdint>
#include <vector>

namespace rollwisp {

// Position, normal, texture coordinate: 8 floats, 32 bytes. A mesh without normals or texture
// coordinates has zeros there.
struct MeshVertex {
  float position[3];
  float normal[3];
  float texCoord[2];
};
static_assert(sizeof(MeshVertex) == 32);

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

}  // namespace rollwisp
