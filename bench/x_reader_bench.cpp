// The .x reader on the costliest files within its limits: how long reading or refusing each
// takes. Each file is made once, before it is timed.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "formats/x_file_parser.hpp"
#include "formats/x_mesh_assembly.hpp"
#include "formats/x_mesh_reader.hpp"
#include "formats/x_tokenizer.hpp"
#include "made_once.hpp"
#include "support/x_files.hpp"

namespace rollwisp {
namespace {

// Text: the largest mesh the limits let through, every count at its limit: positions, normals
// and texture coordinates for maxXVertices vertices, triangles of maxXCorners corners, and the
// normals' faces the same.
std::string largestMesh() {
  const std::size_t vertices = maxXVertices;
  const std::size_t triangles = maxXCorners / 3;
  const auto list = [](std::size_t count, const char* item) {
    std::string text = std::to_string(count) + ";";
    for (std::size_t i = 0; i < count; ++i) {
      text += item;
    }
    return text + ";";
  };
  std::string faces = std::to_string(triangles) + ";";
  for (std::size_t t = 0; t < triangles; ++t) {
    faces += "3;" + std::to_string(t % vertices) + "," + std::to_string((t + 1) % vertices) + "," +
             std::to_string((t + 2) % vertices) + ";,";
  }
  faces += ";";
  return "xof 0303txt 0032\nMesh {" + list(vertices, "1;2;3;,") + faces + "MeshNormals {" +
         list(vertices, "0;1;0;,") + faces + "} MeshTextureCoords {" + list(vertices, "1;1;,") +
         "} }";
}

// Text: bytes of values in an object that the reader skips, up to the given size.
std::string skippedValues(std::size_t bytes) {
  std::string text = "xof 0303txt 0032\nJunk {";
  while (text.size() + 2 < bytes) {
    text += "1,";
  }
  return text + "}";
}

// Text: the most frames the object limit leaves beside one mesh, each moved and placing the mesh
// once more.
std::string framesAtTheObjectLimit() {
  std::string text = "xof 0303txt 0032\nMesh shape { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;; }";
  for (std::size_t i = 0; i < (maxXObjects - 1) / 2; ++i) {
    text += "Frame { FrameTransformMatrix { 1;0;0;0;0;1;0;0;0;0;1;0;1;2;3;1;; } {shape} }";
  }
  return text;
}

void readFile(benchmark::State& state, const std::string& file, XFault expected) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()),
                                            file.size());
  XFault fault = XFault::none;
  for (auto _ : state) {
    benchmark::DoNotOptimize(readXMesh(bytes, &fault));
  }
  if (fault != expected) {
    state.SkipWithError(("refused for reason " + std::to_string(static_cast<int>(fault)) +
                         " instead of " + std::to_string(static_cast<int>(expected)))
                            .c_str());
  }
  state.counters["file MB"] = static_cast<double>(file.size()) / 1e6;
}

std::string emptyFacesUnderReferences() {
  return smallFacesMesh(0, 1'000'000, 3'000);
}
std::string fewerEmptyFacesUnderReferences() {
  return smallFacesMesh(0, 5'000, 3'000);
}
std::string referencesAtTheCornerLimit() {
  return copiedMesh(3, 1000, 3, maxXCorners / 3000 - 1);
}
std::string referencesAtTheIndexLimit() {
  return copiedMesh(3, 1, 1000, maxMeshIndices / (3 * 998) - 1);
}
std::string repeatsAtTheVertexLimit() {
  return twiceNormalTriangles(static_cast<std::uint32_t>(maxXVertices / 6));
}
std::string skippedToTheSizeLimit() {
  return skippedValues(maxXFileBytes);
}
std::string largestMeshFilledToTheSizeLimit() {
  std::string file = largestMesh();
  const std::string fill = skippedValues(maxXFileBytes - file.size() + xHeaderSize);
  return file + fill.substr(xHeaderSize);
}

struct File {
  const char* name;
  std::string (*make)();
  XFault expected;
};

const File files[] = {
    // A million faces without corners under 3,000 references: it took 11.2 s to refuse before
    // faces needed three corners and references counted. Now its face count alone asks for more
    // bytes than the file has.
    {"emptyFacesUnderReferences", emptyFacesUnderReferences, XFault::countPastData},
    // The same with as few faces as pass that count: refused at the first empty face.
    {"fewerEmptyFacesUnderReferences", fewerEmptyFacesUnderReferences, XFault::smallFace},
    // Triangles placed again and again until they hold every corner the file may have.
    {"referencesAtTheCornerLimit", referencesAtTheCornerLimit, XFault::none},
    // One face of 1,000 corners placed until its triangles fill the index limit.
    {"referencesAtTheIndexLimit", referencesAtTheIndexLimit, XFault::none},
    {"repeatsAtTheVertexLimit", repeatsAtTheVertexLimit, XFault::none},
    {"largestMesh", largestMesh, XFault::none},
    {"framesAtTheObjectLimit", framesAtTheObjectLimit, XFault::none},
    // As many bytes as the reader reads, in the tokens slowest to read.
    {"skippedToTheSizeLimit", skippedToTheSizeLimit, XFault::noTriangles},
    {"largestMeshFilledToTheSizeLimit", largestMeshFilledToTheSizeLimit, XFault::none},
};

[[maybe_unused]] const bool registered = [] {
  for (const File& entry : files) {
    registerMadeOnce(entry.name, entry.make,
                     [&entry](benchmark::State& state, const std::string& file) {
                       readFile(state, file, entry.expected);
                     });
  }
  return true;
}();

}  // namespace
}  // namespace rollwisp
