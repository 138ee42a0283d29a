// Checks that the files in a content folder are what they claim to be:
//   rollwisp_check_content <Content folder>
// Each .dds must be an A8R8G8B8 texture with a full mip chain whose header accounts for every byte
// of the file; ball.x must be a consistent text mesh whose vertices lie on a sphere of the rolling
// radius around the origin, with outward normals, outward clockwise triangles and an unmirrored
// texture mapping. Prints one line per file and exits non-zero at the first fault.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ball_mesh.hpp"

namespace {

namespace fs = std::filesystem;

using Vec3 = std::array<double, 3>;

std::optional<std::vector<char>> readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  return std::vector<char>(std::istreambuf_iterator<char>(file), {});
}

std::uint32_t u32(const std::vector<char>& data, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[offset + i])) << (8 * i);
  }
  return value;
}

// Empty when the file is sound, else what is wrong with it.
std::string ddsFault(const std::vector<char>& data, std::uint32_t width, std::uint32_t height) {
  if (data.size() < 128 || std::string(data.data(), 4) != "DDS ") {
    return "not a .dds file";
  }
  if (u32(data, 4) != 124 || u32(data, 76) != 32) {
    return "wrong header sizes";
  }
  if (u32(data, 12) != height || u32(data, 16) != width || u32(data, 20) != width * 4) {
    return "wrong size or pitch";
  }
  if ((u32(data, 8) & 0x2100F) != 0x2100F) {
    return "header flags miss caps, size, pitch, pixel format or mip count";
  }
  if (u32(data, 80) != 0x41 || u32(data, 88) != 32 || u32(data, 92) != 0x00FF0000u ||
      u32(data, 96) != 0x0000FF00u || u32(data, 100) != 0x000000FFu ||
      u32(data, 104) != 0xFF000000u) {
    return "pixel format is not A8R8G8B8";
  }
  if (u32(data, 108) != (0x1000u | 0x400000u | 0x8u)) {
    return "caps are not texture, mip map, complex";
  }
  std::uint32_t levels = 0;
  std::size_t expectedSize = 128;
  for (std::uint32_t w = width, h = height;; w = std::max(1u, w / 2), h = std::max(1u, h / 2)) {
    ++levels;
    expectedSize += std::size_t{w} * h * 4;
    if (w == 1 && h == 1) {
      break;
    }
  }
  if (u32(data, 28) != levels) {
    return "mip count is not the full chain of " + std::to_string(levels);
  }
  if (data.size() != expectedSize) {
    return "file is " + std::to_string(data.size()) + " bytes, header accounts for " +
           std::to_string(expectedSize);
  }
  return {};
}

// Tokens of a text .x file: words, numbers and braces; ';' and ',' only separate.
class Tokens {
 public:
  explicit Tokens(const std::string& text) {
    std::string current;
    const auto flush = [&] {
      if (!current.empty()) {
        tokens_.push_back(current);
        current.clear();
      }
    };
    for (char c : text) {
      if (c == '{' || c == '}') {
        flush();
        tokens_.emplace_back(1, c);
      } else if (c == ';' || c == ',' || std::isspace(static_cast<unsigned char>(c))) {
        flush();
      } else {
        current += c;
      }
    }
    flush();
  }

  bool next(std::string& token) {
    if (position_ >= tokens_.size()) {
      return false;
    }
    token = tokens_[position_++];
    return true;
  }

  bool expect(const std::string& wanted) {
    std::string token;
    return next(token) && token == wanted;
  }

  bool number(double& value) {
    std::string token;
    if (!next(token)) {
      return false;
    }
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return end != token.c_str() && *end == '\0';
  }

  // A count no larger than the tokens left, so a corrupt count cannot drive a huge allocation.
  bool count(std::size_t& value, std::size_t tokensPerItem) {
    double number = 0;
    if (!this->number(number) || number < 0 || number != std::floor(number) ||
        number * tokensPerItem > static_cast<double>(tokens_.size() - position_)) {
      return false;
    }
    value = static_cast<std::size_t>(number);
    return true;
  }

  bool atEnd() const { return position_ == tokens_.size(); }

 private:
  std::vector<std::string> tokens_;
  std::size_t position_ = 0;
};

struct ParsedMesh {
  std::vector<Vec3> positions;
  std::vector<std::array<std::size_t, 3>> faces;
  std::vector<Vec3> normals;
  std::vector<std::array<std::size_t, 3>> normalFaces;
  std::vector<std::array<double, 2>> texCoords;
};

bool readVectors(Tokens& tokens, std::vector<Vec3>& out) {
  std::size_t count = 0;
  if (!tokens.count(count, 3)) {
    return false;
  }
  out.resize(count);
  for (Vec3& v : out) {
    if (!tokens.number(v[0]) || !tokens.number(v[1]) || !tokens.number(v[2])) {
      return false;
    }
  }
  return true;
}

bool readTriangles(Tokens& tokens, std::vector<std::array<std::size_t, 3>>& out,
                   std::size_t vertexCount) {
  std::size_t count = 0;
  if (!tokens.count(count, 4)) {
    return false;
  }
  out.resize(count);
  for (auto& face : out) {
    double corners = 0;
    if (!tokens.number(corners) || corners != 3) {
      return false;
    }
    for (std::size_t& index : face) {
      double value = 0;
      if (!tokens.number(value) || value < 0 || value >= static_cast<double>(vertexCount)) {
        return false;
      }
      index = static_cast<std::size_t>(value);
    }
  }
  return true;
}

std::optional<ParsedMesh> parseX(const std::string& text) {
  const std::string header = "xof 0303txt 0032\n";
  if (text.compare(0, header.size(), header) != 0) {
    return std::nullopt;
  }
  Tokens tokens(text.substr(header.size()));
  ParsedMesh mesh;
  std::string name;
  std::size_t uvCount = 0;
  if (!tokens.expect("Mesh") || !tokens.next(name) || !tokens.expect("{") ||
      !readVectors(tokens, mesh.positions) ||
      !readTriangles(tokens, mesh.faces, mesh.positions.size()) || !tokens.expect("MeshNormals") ||
      !tokens.expect("{") || !readVectors(tokens, mesh.normals) ||
      !readTriangles(tokens, mesh.normalFaces, mesh.normals.size()) || !tokens.expect("}") ||
      !tokens.expect("MeshTextureCoords") || !tokens.expect("{") || !tokens.count(uvCount, 2)) {
    return std::nullopt;
  }
  mesh.texCoords.resize(uvCount);
  for (auto& uv : mesh.texCoords) {
    if (!tokens.number(uv[0]) || !tokens.number(uv[1])) {
      return std::nullopt;
    }
  }
  if (!tokens.expect("}") || !tokens.expect("}") || !tokens.atEnd()) {
    return std::nullopt;
  }
  return mesh;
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
  const auto mesh = parseX(std::string(data->begin(), data->end()));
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
