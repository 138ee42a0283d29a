/*
 * Builds mip levels by repeated box filtering: each smaller level is averaged from the one just
 * before it, not from the top image, so rounding carries down the chain.
 */
#include "image.hpp"

#include <algorithm>

namespace rollwisp::tools {

Image halve(const Image& image) {
  Image half;
  half.width = std::max(1u, image.width / 2);
  half.height = std::max(1u, image.height / 2);
  half.pixels.resize(std::size_t{half.width} * half.height);
  // A side of 1 takes step 1, so x1 equals x0 and the same texel counts twice instead of a read
  // past the edge. An odd side above 1 loses its last column or row: width 5 gives 2, read from
  // columns 0 to 3.
  const std::uint32_t stepX = image.width > 1 ? 2 : 1;
  const std::uint32_t stepY = image.height > 1 ? 2 : 1;
  for (std::uint32_t y = 0; y < half.height; ++y) {
    for (std::uint32_t x = 0; x < half.width; ++x) {
      const std::uint32_t x0 = x * stepX;
      const std::uint32_t y0 = y * stepY;
      const std::uint32_t x1 = x0 + stepX - 1;
      const std::uint32_t y1 = y0 + stepY - 1;
      const std::uint32_t block[4] = {
          image.pixels[std::size_t{y0} * image.width + x0],
          image.pixels[std::size_t{y0} * image.width + x1],
          image.pixels[std::size_t{y1} * image.width + x0],
          image.pixels[std::size_t{y1} * image.width + x1],
      };
      std::uint32_t result = 0;
      for (std::uint32_t shift = 0; shift < 32; shift += 8) {
        // Starting at 2 rounds to nearest: channel values 0, 0, 1, 1 give 4 / 4 = 1, not 0.
        std::uint32_t sum = 2;
        for (std::uint32_t texel : block) {
          sum += (texel >> shift) & 0xFFu;
        }
        result |= (sum / 4) << shift;
      }
      half.pixels[std::size_t{y} * half.width + x] = result;
    }
  }
  return half;
}

std::vector<Image> mipChain(const Image& top) {
  std::vector<Image> levels{top};
  while (levels.back().width > 1 || levels.back().height > 1) {
    levels.push_back(halve(levels.back()));
  }
  return levels;
}

}  // namespace rollwisp::tools
