#pragma once
// Reads a DirectX .x mesh file held in memory (text or binary, 32-bit floats) into one indexed
// triangle list with the file's own left-handed coordinates, texture coordinates and clockwise
// front faces.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rollwisp::sdl_gl {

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

// Empty for anything that is not a complete, uncompressed .x file within the reader's limits,
// and for a file that holds no triangles.
std::optional<MeshData> readXMesh(std::span<const std::uint8_t> data);

}  // namespace rollwisp::sdl_gl
