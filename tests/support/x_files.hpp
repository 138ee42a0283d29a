#pragma once
// .x files made for the reader's tests and its benchmark.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rollwisp {

// The binary form of the format, token by token.
class BinaryX {
 public:
  BinaryX() : bytes("xof 0303bin 0032") {}
  void word(std::uint16_t value) { append(&value, sizeof value); }
  void dword(std::uint32_t value) { append(&value, sizeof value); }
  void name(std::string_view text) {
    word(1);
    dword(static_cast<std::uint32_t>(text.size()));
    bytes += text;
  }
  void open() { word(10); }
  void close() { word(11); }
  void integers(const std::vector<std::uint32_t>& values) {
    word(6);
    dword(static_cast<std::uint32_t>(values.size()));
    for (const std::uint32_t value : values) {
      dword(value);
    }
  }
  void floats(const std::vector<float>& values) {
    word(7);
    dword(static_cast<std::uint32_t>(values.size()));
    for (const float value : values) {
      append(&value, sizeof value);
    }
  }

  std::string bytes;

 private:
  void append(const void* data, std::size_t size) {
    bytes.append(static_cast<const char*>(data), size);
  }
};

// Text: a top-level mesh of `vertices` vertices and `faces` faces of `corners` corners, placed
// once more by each of `references` references in a frame.
std::string copiedMesh(std::size_t vertices, std::size_t faces, std::size_t corners,
                       std::size_t references);

// Text: a mesh of one triangle and then `faces` faces of `corners` corners (0 to 2), placed once
// more by each of `references` references in a frame.
std::string smallFacesMesh(std::size_t corners, std::size_t faces, std::size_t references);

// Binary: each vertex of `triangles` triangles used with two normals, so that each vertex comes
// once more.
std::string twiceNormalTriangles(std::uint32_t triangles);

}  // namespace rollwisp
