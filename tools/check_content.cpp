// Checks that the files in a content folder are what they claim to be:
//   rollwisp_check_content <Content folder>
// Each .dds must be an A8R8G8B8 texture with a full mip chain whose header accounts for every byte
// of the file; ball.x must be a consistent text mesh whose vertices lie on a sphere of the rolling
// radius around the origin, with outward normals, outward clockwise triangles and an unmirrored
// texture mapping. Prints one line per file and exits non-zero at the first fault.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ball_mesh.hpp"
#include "formats/dds_reader.hpp"
#include "formats/file_bytes.hpp"
#include "formats/x_file_parser.hpp"
#include "formats/x_tokenizer.hpp"

namespace {

namespace fs = std::filesystem;

using Vec3 = std::array<double, 3>;

std::optional<std::vector<std::uint8_t>> readFile(const fs::path& path) {
  return rollwisp::readFileBytes(path.string().c_str());
}

std::uint32_t u32(const std::vector<std::uint8_t>& data, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(data[offset + i]) << (8 * i);
  }
  return value;
}

// Empty when the file is sound, else what is wrong with it.
std::string ddsFault(const std::vector<std::uint8_t>& data, std::uint32_t width,
                     std::uint32_t height) {
  // What the program's reader takes, then what it passes over that the platform's loader wants.
  const std::optional<rollwisp::DdsImage> image = rollwisp::readDds(data);
  if (!image) {
    return "not a .dds file that the program reads";
  }
  if (image->format != rollwisp::DdsFormat::bgra8) {
    return "pixel format is not A8R8G8B8";
  }
  const rollwisp::DdsLevel& top = image->levels.front();
  if (top.width != width || top.height != height || u32(data, 20) != width * 4) {
    return "wrong size or pitch";
  }
  if (u32(data, 4) != 124 || u32(data, 76) != 32) {
    return "wrong header sizes";
  }
  if ((u32(data, 8) & 0x2100F) != 0x2100F) {
    return "header flags miss caps, size, pitch, pixel format or mip count";
  }
  if (u32(data, 108) != (0x1000u | 0x400000u | 0x8u)) {
    return "caps are not texture, mip map, complex";
  }
  const std::size_t fullChain = static_cast<std::size_t>(std::bit_width(std::max(width, height)));
  if (image->levels.size() != fullChain) {
    return "mip count is not the full chain of " + std::to_string(fullChain);
  }
  const rollwisp::DdsLevel& last = image->levels.back();
  if (data.size() != last.offset + last.size) {
    return "file is " + std::to_string(data.size()) + " bytes, header accounts for " +
           std::to_string(last.offset + last.size);
  }
  return {};
}

struct ParsedMesh {
  std::vector<Vec3> positions;
  std::vector<std::array<std::size_t, 3>> faces;
  std::vector<Vec3> normals;
  std::vector<std::array<std::size_t, 3>> normalFaces;
  std::vector<std::array<double, 2>> texCoords;
};

Vec3 widened(const rollwisp::Vector3& v) {
  return {v.x, v.y, v.z};
}

// Triangles only; empty when a face has more corners.
std::optional<std::vector<std::array<std::size_t, 3>>> trianglesOf(const rollwisp::XFaces& faces) {
  std::vector<std::array<std::size_t, 3>> triangles;
  for (std::size_t f = 0; f < faces.sizes.size(); ++f) {
    if (faces.sizes[f] != 3) {
      return std::nullopt;
    }
    triangles.push_back({faces.corners[3 * f], faces.corners[3 * f + 1], faces.corners[3 * f + 2]});
  }
  return triangles;
}

// The one mesh of a text .x file that holds nothing else, read by the program's own reader, with
// triangles for faces.
std::optional<ParsedMesh> parseX(const std::vector<std::uint8_t>& data) {
  const std::optional<rollwisp::XFormat> format = rollwisp::readXHeader(data);
  const std::optional<rollwisp::XFile> file = rollwisp::parseXFile(data);
  if (format != rollwisp::XFormat::text || !file || file->meshes.size() != 1 ||
      !file->root.children.empty() || !file->root.references.empty()) {
    return std::nullopt;
  }
  const rollwisp::XMesh& mesh = file->meshes.front();
  auto faces = trianglesOf(mesh.faces);
  auto normalFaces = trianglesOf(mesh.normalFaces);
  if (!faces || !normalFaces) {
    return std::nullopt;
  }
  ParsedMesh parsed;
  std::transform(mesh.positions.begin(), mesh.positions.end(), std::back_inserter(parsed.positions),
                 widened);
  std::transform(mesh.normals.begin(), mesh.normals.end(), std::back_inserter(parsed.normals),
                 widened);
  for (const auto& uv : mesh.texCoords) {
    parsed.texCoords.push_back({uv[0], uv[1]});
  }
  parsed.faces = std::move(*faces);
  parsed.normalFaces = std::move(*normalFaces);
  return parsed;
}

Vec3 sub(const Vec3& a, const Vec3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double dot(const Vec3& a, const Vec3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double length(const Vec3& a) {
  return std::sqrt(dot(a, a));
}
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3 mean(const std::vector<Vec3>& points) {
  Vec3 sum{};
  for (const Vec3& p : points) {
    for (int i = 0; i < 3; ++i) {
      sum[i] += p[i];
    }
  }
  for (double& s : sum) {
    s /= static_cast<double>(points.size());
  }
  return sum;
}

std::string meshFault(const ParsedMesh& mesh, double radius) {
  const std::size_t count = mesh.positions.size();
  if (count == 0 || mesh.faces.empty()) {
    return "no geometry";
  }
  if (mesh.normals.size() != count || mesh.texCoords.size() != count ||
      mesh.normalFaces != mesh.faces) {
    return "normals or texture coordinates are not one per vertex";
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Vec3& p = mesh.positions[i];
    if (std::fabs(length(p) - radius) > 1e-5) {
      return "vertex " + std::to_string(i) + " is off the sphere";
    }
    if (std::fabs(length(mesh.normals[i]) - 1.0) > 1e-5 ||
        dot(mesh.normals[i], p) / radius < 1.0 - 1e-5) {
      return "normal " + std::to_string(i) + " is not the outward unit normal";
    }
    const auto& uv = mesh.texCoords[i];
    if (uv[0] < 0 || uv[0] > 1 || uv[1] < 0 || uv[1] > 1) {
      return "texture coordinate " + std::to_string(i) + " is outside 0..1";
    }
  }
  // The program's bounding sphere: centre at the mean, radius to the farthest vertex. Loaders
  // that give each face corner its own vertex see the corner mean instead, so both must hold.
  std::vector<Vec3> corners;
  for (const auto& face : mesh.faces) {
    for (std::size_t index : face) {
      corners.push_back(mesh.positions[index]);
    }
  }
  for (const Vec3& centre : {mean(mesh.positions), mean(corners)}) {
    if (length(centre) > 1e-5) {
      return "vertex mean is off the origin by " + std::to_string(length(centre));
    }
    double farthest = 0;
    for (const Vec3& p : mesh.positions) {
      farthest = std::max(farthest, length(sub(p, centre)));
    }
    if (std::fabs(farthest - radius) > 1e-5) {
      return "bounding radius is " + std::to_string(farthest);
    }
  }
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    const auto& [a, b, c] = mesh.faces[f];
    const Vec3& pa = mesh.positions[a];
    const Vec3 centroid{pa[0] + mesh.positions[b][0] + mesh.positions[c][0],
                        pa[1] + mesh.positions[b][1] + mesh.positions[c][1],
                        pa[2] + mesh.positions[b][2] + mesh.positions[c][2]};
    // Left-handed coordinates: a triangle that runs clockwise seen from outside has this cross
    // product pointing outwards.
    if (dot(cross(sub(mesh.positions[b], pa), sub(mesh.positions[c], pa)), centroid) <= 0) {
      return "face " + std::to_string(f) + " does not run clockwise seen from outside";
    }
    // With v growing downwards the same clockwise turn gives a positive area in texture space,
    // unless the mapping is mirrored.
    const auto& ta = mesh.texCoords[a];
    const auto& tb = mesh.texCoords[b];
    const auto& tc = mesh.texCoords[c];
    const double area = (tb[0] - ta[0]) * (tc[1] - ta[1]) - (tb[1] - ta[1]) * (tc[0] - ta[0]);
    if (area <= 0) {
      return "face " + std::to_string(f) + " maps the texture mirrored or degenerate";
    }
  }
  return {};
}

bool report(const fs::path& path, const std::string& fault, const std::string& summary) {
  if (!fault.empty()) {
    std::fprintf(stderr, "%s: %s\n", path.string().c_str(), fault.c_str());
    return false;
  }
  std::printf("%s: %s\n", path.string().c_str(), summary.c_str());
  return true;
}

bool checkDds(const fs::path& path, std::uint32_t width, std::uint32_t height) {
  const auto data = readFile(path);
  return report(path, data ? ddsFault(*data, width, height) : "cannot read",
                std::to_string(width) + "x" + std::to_string(height) + " A8R8G8B8, full mip chain");
}

bool checkMesh(const fs::path& path) {
  const auto data = readFile(path);
  if (!data) {
    return report(path, "cannot read", {});
  }
  const auto mesh = parseX(*data);
  if (!mesh) {
    return report(path, "not a text .x file with one Mesh, MeshNormals and MeshTextureCoords", {});
  }
  char summary[96];
  std::snprintf(summary, sizeof summary, "%zu vertices, %zu triangles, radius %.4f",
                mesh->positions.size(), mesh->faces.size(), rollwisp::tools::ballRadius);
  return report(path, meshFault(*mesh, rollwisp::tools::ballRadius), summary);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rollwisp_check_content <Content folder>\n");
    return 2;
  }
  const fs::path content = argv[1];
  const bool sound = checkMesh(content / "Models" / "ball.x") &&
                     checkDds(content / "Textures" / "ball_decal_map.dds", 256, 256) &&
                     checkDds(content / "Textures" / "floor_decal_map.dds", 512, 512);
  return sound ? 0 : 1;
}
