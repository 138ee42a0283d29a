#pragma once
// The content of Content/ read with our own readers for the peer scene, in plain types: the peer
// is built as C++17, which the engine's headers need.

#include <cstdint>
#include <optional>
#include <vector>

namespace rollwisp::peer {

struct Image {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // B, G, R, A bytes, top row first.
  std::vector<std::uint8_t> bgra;
};

struct Vertex {
  float position[3];
  float normal[3];
  float texCoord[2];
};

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  // Of the bounding sphere about the origin.
  float radius = 0.0f;
};

// The top level of an uncompressed .dds file; empty for anything else.
std::optional<Image> readImage(const char* path);
std::optional<Mesh> readMesh(const char* path);

}  // namespace rollwisp::peer
