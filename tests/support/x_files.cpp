/*
 * Builds the contents of .x files in memory, two as text and one through BinaryX. The text ones
 * define a mesh once and then name it repeatedly in a frame, so a short file can stand for a large
 * amount of geometry.
 */
#include "support/x_files.hpp"

namespace rollwisp {

namespace {

std::string frameOfReferences(std::size_t references) {
  std::string text = "Frame {";
  for (std::size_t i = 0; i < references; ++i) {
    text += "{shape}";
  }
  return text + "}";
}

}  // namespace

std::string copiedMesh(std::size_t vertices, std::size_t faces, std::size_t corners,
                       std::size_t references) {
  std::string text = "xof 0303txt 0032\nMesh shape {\n" + std::to_string(vertices) + ";";
  for (std::size_t v = 0; v < vertices; ++v) {
    text += std::to_string(v % 7) + ";" + std::to_string(v % 5) + ";0;,";
  }
  text += ";\n" + std::to_string(faces) + ";";
  for (std::size_t f = 0; f < faces; ++f) {
    text += std::to_string(corners) + ";";
    for (std::size_t c = 0; c < corners; ++c) {
      // Wraps round to stay in range: 5 corners on 3 vertices give 0,1,2,0,1. Vertices must not be
      // 0 when a face has corners.
      text += std::to_string(c % vertices) + ",";
    }
    text += ";,";
  }
  return text + ";\n}\n" + frameOfReferences(references);
}

// One real triangle comes first, hence faces + 1, followed by faces too small to have an area.
// Pass 0 or 2 corners, as only 2 gets an index list.
std::string smallFacesMesh(std::size_t corners, std::size_t faces, std::size_t references) {
  std::string text = "xof 0303txt 0032\nMesh shape { 3; 0;0;0;,1;0;0;,0;1;0;; " +
                     std::to_string(faces + 1) + "; 3;0,1,2;,";
  for (std::size_t f = 0; f < faces; ++f) {
    text += std::to_string(corners) + (corners == 2 ? ";0,1;," : ";;,");
  }
  return text + "; }\n" + frameOfReferences(references);
}

std::string twiceNormalTriangles(std::uint32_t triangles) {
  const std::uint32_t vertices = 3 * triangles;
  std::vector<float> positions(std::size_t{3} * vertices, 0.0f);
  // Braces make a vector of one element, the face count that leads the list; 2 triangles give 4,
  // as the loop adds each triangle once per normal.
  std::vector<std::uint32_t> faces{2 * triangles};
  std::vector<std::uint32_t> normalFaces{2 * triangles};
  for (std::uint32_t normal = 0; normal < 2; ++normal) {
    for (std::uint32_t t = 0; t < triangles; ++t) {
      faces.insert(faces.end(), {3, 3 * t, 3 * t + 1, 3 * t + 2});
      normalFaces.insert(normalFaces.end(), {3, normal, normal, normal});
    }
  }
  BinaryX x;
  x.name("Mesh");
  x.open();
  x.integers({vertices});
  x.floats(positions);
  x.integers(faces);
  x.name("MeshNormals");
  x.open();
  x.integers({2});
  x.floats({0, 0, 1, 0, 1, 0});
  x.integers(normalFaces);
  x.close();
  x.close();
  return x.bytes;
}

}  // namespace rollwisp
