#include "dds_writer.hpp"

namespace rollwisp::tools {

namespace {

constexpr std::uint32_t headerSize = 124;
constexpr std::uint32_t pixelFormatSize = 32;
// Caps, height, width, pitch, pixel format and mip count are all filled in.
constexpr std::uint32_t headerFlags = 0x1 | 0x2 | 0x4 | 0x8 | 0x1000 | 0x20000;
constexpr std::uint32_t pixelRgbWithAlpha = 0x40 | 0x1;
// Texture, mip map, complex.
constexpr std::uint32_t capsMipMappedTexture = 0x1000 | 0x400000 | 0x8;

void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

}  // namespace

std::vector<std::uint8_t> encodeDds(const Image& top) {
  const std::vector<Image> levels = mipChain(top);
  std::vector<std::uint8_t> out{'D', 'D', 'S', ' '};
  putU32(out, headerSize);
  putU32(out, headerFlags);
  putU32(out, top.height);
  putU32(out, top.width);
  putU32(out, top.width * 4);  // pitch of the top level
  putU32(out, 0);              // depth
  putU32(out, static_cast<std::uint32_t>(levels.size()));
  for (int reserved = 0; reserved < 11; ++reserved) {
    putU32(out, 0);
  }
  putU32(out, pixelFormatSize);
  putU32(out, pixelRgbWithAlpha);
  putU32(out, 0);  // no four-character code
  putU32(out, 32);
  putU32(out, 0x00FF0000u);
  putU32(out, 0x0000FF00u);
  putU32(out, 0x000000FFu);
  putU32(out, 0xFF000000u);
  putU32(out, capsMipMappedTexture);
  for (int unused = 0; unused < 4; ++unused) {  // caps2, caps3, caps4, reserved
    putU32(out, 0);
  }
  for (const Image& level : levels) {
    for (std::uint32_t texel : level.pixels) {
      putU32(out, texel);
    }
  }
  return out;
}

}  // namespace rollwisp::tools
