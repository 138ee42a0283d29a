#include "formats/x_mesh_reader.hpp"

#include "formats/x_file_parser.hpp"
#include "formats/x_mesh_assembly.hpp"

namespace rollwisp {

std::optional<MeshData> readXMesh(std::span<const std::uint8_t> data) {
  const std::optional<XFile> file = parseXFile(data);
  if (!file) {
    return std::nullopt;
  }
  std::optional<MeshData> mesh = assembleXMesh(*file);
  if (!mesh || mesh->indices.empty()) {
    return std::nullopt;
  }
  return mesh;
}

}  // namespace rollwisp
