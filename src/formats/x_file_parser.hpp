#pragma once
// Reads the parts of a DirectX .x file that make up its meshes: every Mesh with its vertices,
// faces, MeshNormals and MeshTextureCoords, and the Frame hierarchy with each frame's
// FrameTransformMatrix. Templates and every other data object are skipped.
//
// Untrusted input: every count is checked against the bytes left before anything is allocated,
// nesting is bounded, and the file as a whole may hold no more than the limits below, so a
// malformed file fails cleanly instead of asking for memory it does not describe. A reference to
// a mesh ("{ name }" in a frame) places the mesh once more, so it counts against the limits as
// much as the mesh itself: the work of reading and assembling grows with the file, never with a
// product of its parts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/math.hpp"
#include "formats/x_fault.hpp"

namespace rollwisp {

// The largest file read: a second of reading at most (text of values that are one digit each, the
// slowest to read, takes 0.52 s per 64 MiB measured), room for the largest mesh the limits below
// let through (86 MB as text).
inline constexpr std::size_t maxXFileBytes = std::size_t{96} << 20;
// Positions in the whole file, and normals likewise, references included; also the most vertices
// a loaded mesh may have.
inline constexpr std::size_t maxXVertices = std::size_t{1} << 20;
// Face corners in the whole file, and the corners of the normals' faces likewise, references
// included.
inline constexpr std::size_t maxXCorners = std::size_t{1} << 22;
// Frames, meshes and references in the whole file.
inline constexpr std::size_t maxXObjects = std::size_t{1} << 16;
// Data objects inside each other, the top level being depth 1.
inline constexpr int maxXDepth = 32;

// Faces as their corner counts, and all their corners one after the other.
struct XFaces {
  std::vector<std::uint32_t> sizes;
  std::vector<std::uint32_t> corners;
};

struct XMesh {
  std::vector<Vector3> positions;
  XFaces faces;
  // Empty without MeshNormals; otherwise normalFaces has the faces' sizes, indexing normals.
  std::vector<Vector3> normals;
  XFaces normalFaces;
  // Empty without MeshTextureCoords, else one per position.
  std::vector<std::array<float, 2>> texCoords;
};

struct XFrame {
  // Relative to the parent frame.
  Matrix4 transform;
  // Meshes defined in this frame, as indices into XFile::meshes.
  std::vector<std::size_t> meshes;
  // Names of the data objects this frame refers to ("{ name }").
  std::vector<std::string> references;
  std::vector<XFrame> children;
};

struct XFile {
  std::vector<XMesh> meshes;
  // Named meshes, the first of each name.
  std::map<std::string, std::size_t> meshesByName;
  // The top level: meshes outside any frame and the outermost frames, untransformed.
  XFrame root;
};

// Empty for anything but a complete, uncompressed .x file within the limits above; then fault,
// when given, says why.
std::optional<XFile> parseXFile(std::span<const std::uint8_t> data, XFault* fault = nullptr);

}  // namespace rollwisp
