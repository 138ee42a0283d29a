#pragma once
// Makes one indexed triangle mesh out of a parsed .x file, as the platform's mesh loader does:
// every mesh, each moved by the transforms of the frames it sits in, one after the other.

#include <optional>

#include "formats/mesh_data.hpp"
#include "formats/x_file_parser.hpp"

namespace rollwisp {

// Triangle corners of the merged mesh.
inline constexpr std::size_t maxMeshIndices = std::size_t{1} << 23;

// Faces become fans of triangles in their own corner order. A vertex used with more than one
// normal is repeated once per further normal; vertices keep their file order, the repeats come
// after them. Empty when the merged mesh would exceed maxXVertices vertices (the repeats can add
// them) or maxMeshIndices corners (a face of n corners makes 3 (n - 2)); then fault, when given,
// says which.
std::optional<MeshData> assembleXMesh(const XFile& file, XFault* fault = nullptr);

}  // namespace rollwisp
