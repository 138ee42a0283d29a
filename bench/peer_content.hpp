#pragma once
// The content of Content/ read with our own readers for the peer scene, and the overlay's glyphs
// rasterised as our program rasterises them, in plain types: the peer is built as C++17, which
// the engine's headers need.

#include <cstdint>
#include <optional>
#include <vector>

#include "formats/font_atlas.hpp"

namespace rollwisp::peer {

struct Image {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // B, G, R, A bytes, top row first.
  std::vector<std::uint8_t> bgra;
  // The file's lower mip levels one after the other, largest first, as the engine takes a chain.
  std::vector<std::uint8_t> lowerLevels;
};

struct Vertex {
  float position[3];
  float normal[3];
  float texCoord[2];
};

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  // Of the bounding sphere, as the program computes it.
  float radius = 0.0f;
};

// An uncompressed .dds file with its full mip chain; empty for anything else.
std::optional<Image> readImage(const char* path);
std::optional<Mesh> readMesh(const char* path);
// Bold "Arial" at the height our program gives it on a screen of that density.
std::optional<FontAtlas> overlayFont(int dpiY);

}  // namespace rollwisp::peer
