#pragma once
// Reads a DirectX .x mesh into one indexed triangle list with the file's own left-handed
// coordinates, texture coordinates and clockwise front faces.

#include <cstdint>
#include <optional>
#include <vector>

namespace rollwisp::sdl_gl {

// Position, normal, texture coordinate: 8 floats, 32 bytes.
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

// Empty when the file is missing, unreadable or holds no triangles.
std::optional<MeshData> readXMesh(const char* path);

}  // namespace rollwisp::sdl_gl
