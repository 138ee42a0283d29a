#pragma once
// Writes a triangle mesh as a DirectX .x file in the text format: one top-level Mesh with its
// MeshNormals (one normal per vertex) and MeshTextureCoords.

#include <string>

#include "ball_mesh.hpp"

namespace rollwisp::tools {

// Numbers carry six decimals in a fixed format, so the text is the same on every run.
std::string encodeX(const TriangleMesh& mesh, const std::string& meshName);

}  // namespace rollwisp::tools
