/*
 * Loads an image or a mesh in three steps: read the whole file, let the project's own reader parse
 * the bytes, then copy the result into plain types, with a failure at either of the first two
 * steps returned as an empty optional.
 */
#include "peer_content.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/dds_reader.hpp"
#include "formats/file_bytes.hpp"
#include "formats/x_mesh_reader.hpp"

namespace rollwisp::peer {

std::optional<Image> readImage(const char* path) {
  const std::optional<std::vector<std::uint8_t>> bytes = readFileBytes(path);
  if (!bytes) {
    return std::nullopt;
  }
  const std::optional<DdsImage> dds = readDds(*bytes);
  if (!dds || dds->format != DdsFormat::bgra8) {
    return std::nullopt;
  }
  const DdsLevel& top = dds->levels.front();
  Image image{top.width, top.height, {}};
  // The level's offset counts from the start of the file, so the pixels are cut straight out of
  // bytes.
  const auto first = bytes->begin() + static_cast<std::ptrdiff_t>(top.offset);
  image.bgra.assign(first, first + static_cast<std::ptrdiff_t>(top.size));
  return image;
}

std::optional<Mesh> readMesh(const char* path) {
  const std::optional<std::vector<std::uint8_t>> bytes = readFileBytes(path);
  if (!bytes) {
    return std::nullopt;
  }
  const std::optional<MeshData> data = readXMesh(*bytes);
  if (!data) {
    return std::nullopt;
  }
  Mesh mesh;
  mesh.indices = data->indices;
  for (const MeshVertex& v : data->vertices) {
    Vertex vertex{};
    // Copies 32 bytes, so MeshVertex must begin with position, normal and texCoord in Vertex's
    // order.
    std::memcpy(&vertex, &v, sizeof(vertex));
    mesh.vertices.push_back(vertex);
    const float* p = v.position;
    mesh.radius = std::max(mesh.radius, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
  }
  return mesh;
}

}  // namespace rollwisp::peer
