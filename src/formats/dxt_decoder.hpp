#pragma once
// Decodes S3TC (DXT1, DXT3, DXT5) blocks into 8-bit RGBA texels, for a device that cannot sample
// the compressed formats itself. Each 4x4 block holds two RGB 5:6:5 end colours and a 2-bit
// index per texel into them and two colours between; DXT3 adds 4 bits of alpha per texel, DXT5
// two end alphas and a 3-bit index per texel. DXT1 reads as Direct3D and the RGBA DXT1 format of
// OpenGL read it: when the first end colour is not the larger, index 3 is transparent black.

#include <cstdint>
#include <span>
#include <vector>

#include "formats/dds_reader.hpp"

namespace rollwisp {

// Writes width x height texels, rows from the top, 4 bytes each (R, G, B, A). False, and rgba
// left empty, when the format is not compressed or blocks is not exactly the size of the level's
// blocks (a partial block at the right or bottom edge counts whole).
bool decodeDxt(DdsFormat format, std::uint32_t width, std::uint32_t height,
               std::span<const std::uint8_t> blocks, std::vector<std::uint8_t>& rgba);

}  // namespace rollwisp
