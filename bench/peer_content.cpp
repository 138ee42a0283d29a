/*
 * Loads a picture, a mesh and the overlay font through the program's own readers and repacks them
 * as plain data for the peer. Files are read whole, and one that cannot be read, or a picture of
 * an unsuitable kind, gives an empty result instead of a partly filled one.
 */
#include "peer_content.hpp"

#include <cstring>

#include "base/math.hpp"
#include "formats/dds_reader.hpp"
#include "formats/file_bytes.hpp"
#include "formats/x_mesh_reader.hpp"
#include "sdl/font_raster.hpp"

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
  // The engine reads a chain down to 1x1 without being told its length.
  if (dds->levels.back().width != 1 || dds->levels.back().height != 1) {
    return std::nullopt;
  }
  Image image{top.width, top.height, {}, {}};
  // Level offsets count from the start of the file, so the copy is taken from the file's bytes.
  const auto levelBytes = [&](const DdsLevel& level) {
    const auto first = bytes->begin() + static_cast<std::ptrdiff_t>(level.offset);
    return std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(level.size));
  };
  image.bgra = levelBytes(top);
  // Starts at 1 because the top level is already in bgra. The rest are joined without gaps: below
  // a 4x4 top, 16 bytes for 2x2, then 4 for 1x1.
  for (std::size_t i = 1; i < dds->levels.size(); ++i) {
    const std::vector<std::uint8_t> level = levelBytes(dds->levels[i]);
    image.lowerLevels.insert(image.lowerLevels.end(), level.begin(), level.end());
  }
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
    // Copies raw bytes, so Vertex must match the start of MeshVertex in layout and be no larger.
    std::memcpy(&vertex, &v, sizeof(vertex));
    mesh.vertices.push_back(vertex);
  }
  // As the program measures the ball it places.
  Vector3 centre;
  computeBoundingSphere(data->vertices.data(), static_cast<std::uint32_t>(data->vertices.size()),
                        sizeof(MeshVertex), centre, mesh.radius);
  return mesh;
}

std::optional<FontAtlas> overlayFont(int dpiY) {
  // 10 points, bold, as the program asks for its overlay font.
  constexpr int points = 10;
  constexpr int pointsPerInch = 72;
  constexpr std::uint32_t bold = 700;
  // Multiplying before dividing loses less to rounding: 96 dpi gives 960 / -72, cut to -13.
  return sdl::buildFontAtlas("Arial", (dpiY * points) / -pointsPerInch, bold, false);
}

}  // namespace rollwisp::peer
