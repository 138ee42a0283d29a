#pragma once
// Encodes an image as a PNG file: 8 bits per channel, RGB when every pixel is opaque, else RGBA.
// The pixel data goes into stored (uncompressed) deflate blocks, so the bytes depend on nothing but
// the image and this code.

#include <cstdint>
#include <vector>

#include "image.hpp"

namespace rollwisp::tools {

std::vector<std::uint8_t> encodePng(const Image& image);

}  // namespace rollwisp::tools
