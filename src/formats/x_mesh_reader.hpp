#pragma once
// Reads a DirectX .x mesh file held in memory (text or binary, 32-bit floats) into one indexed
// triangle list with the file's own left-handed coordinates, texture coordinates and clockwise
// front faces.

#include <cstdint>
#include <optional>
#include <span>

#include "formats/mesh_data.hpp"
#include "formats/x_fault.hpp"

namespace rollwisp {

// Empty for anything that is not a complete, uncompressed .x file within the reader's limits,
// and for a file that holds no triangles; then fault, when given, says why.
std::optional<MeshData> readXMesh(std::span<const std::uint8_t> data, XFault* fault = nullptr);

}  // namespace rollwisp
