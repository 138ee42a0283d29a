/*
 * Parses the file and then assembles its meshes, handing both steps the same fault slot.
 */
#include "formats/x_mesh_reader.hpp"

#include "formats/x_file_parser.hpp"
#include "formats/x_mesh_assembly.hpp"

namespace rollwisp {

std::optional<MeshData> readXMesh(std::span<const std::uint8_t> data, XFault* fault) {
  const std::optional<XFile> file = parseXFile(data, fault);
  if (!file) {
    return std::nullopt;
  }
  std::optional<MeshData> mesh = assembleXMesh(*file, fault);
  // A file without meshes passes both steps with no fault, so emptiness is caught here.
  if (mesh && mesh->indices.empty()) {
    if (fault != nullptr) {
      *fault = XFault::noTriangles;
    }
    return std::nullopt;
  }
  return mesh;
}

}  // namespace rollwisp
