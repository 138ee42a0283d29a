#pragma once
// A 32-bit image held as A8R8G8B8 words (alpha in the top byte), rows top to bottom.

#include <cstdint>
#include <vector>

namespace rollwisp::tools {

struct Image {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> pixels;
};

constexpr std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// The next mip level: each texel is the rounded mean of a 2 x 2 block, channel by channel. A side
// of 1 stays 1, so non-square images reach 1 x 1 as well.
Image halve(const Image& image);

// The image followed by every smaller level down to 1 x 1.
std::vector<Image> mipChain(const Image& top);

}  // namespace rollwisp::tools
