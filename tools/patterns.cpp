/*
 * Paints two square colour maps texel by texel from integer tests on x and y. Each texel starts
 * with a base colour picked by its cell, and later tests overwrite it, so the order of the tests
 * decides what lies on top. The finished colour is packed with full alpha just before it is
 * stored. Both painters visit every texel, so nothing of the blank image remains.
 */
#include "patterns.hpp"

#include <array>

namespace rollwisp::tools {

namespace {

struct Rgb {
  std::uint32_t r, g, b;
};

constexpr std::uint32_t opaque(Rgb c) {
  return argb(255, c.r, c.g, c.b);
}

// Multiplies before dividing, since 9 / 16 alone would be 0 in integers. Fractions are dropped:
// 210 * 9 / 16 gives 118.
constexpr Rgb scaled(Rgb c, std::uint32_t numerator, std::uint32_t denominator) {
  return {c.r * numerator / denominator, c.g * numerator / denominator,
          c.b * numerator / denominator};
}

constexpr Rgb white{240, 240, 240};
constexpr Rgb black{20, 20, 20};

std::uint32_t squaredDistance(std::uint32_t x, std::uint32_t y, std::uint32_t cx,
                              std::uint32_t cy) {
  // The coordinates are unsigned, so the smaller is taken from the larger to keep the difference
  // from wrapping around.
  const std::uint32_t dx = x > cx ? x - cx : cx - x;
  const std::uint32_t dy = y > cy ? y - cy : cy - y;
  return dx * dx + dy * dy;
}

Image blank(std::uint32_t size) {
  return {size, size, std::vector<std::uint32_t>(std::size_t{size} * size)};
}

}  // namespace

Image makeBallImage() {
  constexpr std::uint32_t size = 256;
  constexpr std::uint32_t segmentWidth = size / 4;
  constexpr std::uint32_t bandHeight = size / 8;
  constexpr std::array<Rgb, 4> segmentColours{Rgb{210, 45, 40}, Rgb{235, 190, 35}, Rgb{45, 165, 70},
                                              Rgb{45, 85, 210}};
  // The disc sits in the first segment, halfway between the north pole and the equator.
  constexpr std::uint32_t discX = segmentWidth / 2;
  constexpr std::uint32_t discY = size / 4;
  constexpr std::uint32_t discRadius = 14;
  constexpr std::uint32_t ringRadius = 20;

  Image image = blank(size);
  for (std::uint32_t y = 0; y < size; ++y) {
    for (std::uint32_t x = 0; x < size; ++x) {
      const std::uint32_t segment = x / segmentWidth;
      const std::uint32_t band = y / bandHeight;
      Rgb colour = segmentColours[segment];
      // Neighbouring cells differ in parity both ways. With 4 segments, an even number, the
      // alternation also continues where the image repeats sideways.
      if ((segment + band) % 2 == 1) {
        colour = scaled(colour, 9, 16);
      }
      // Six rows, 125 to 130, centred on the border between the two halves.
      if (y >= size / 2 - 3 && y < size / 2 + 3) {
        colour = white;
      }
      const std::uint32_t distance = squaredDistance(x, y, discX, discY);
      // The tests run from the inside out: squared distances below 196 are white, and those from
      // 196 up to 399 form the black ring. At radius 20 around (32, 64) the mark stays inside the
      // first segment and clear of the equator line.
      if (distance < discRadius * discRadius) {
        colour = white;
      } else if (distance < ringRadius * ringRadius) {
        colour = black;
      }
      image.pixels[std::size_t{y} * size + x] = opaque(colour);
    }
  }
  return image;
}

Image makeFloorImage() {
  constexpr std::uint32_t size = 512;
  constexpr std::uint32_t tile = size / 8;
  constexpr std::uint32_t joint = 2;
  constexpr std::array<Rgb, 4> tileColours{Rgb{185, 95, 60}, Rgb{205, 185, 125}, Rgb{80, 115, 150},
                                           Rgb{95, 140, 75}};
  constexpr Rgb jointColour{45, 45, 45};
  constexpr Rgb landmarkColour{235, 230, 215};
  constexpr std::uint32_t landmarkRadius = tile / 4;

  Image image = blank(size);
  for (std::uint32_t y = 0; y < size; ++y) {
    for (std::uint32_t x = 0; x < size; ++x) {
      const std::uint32_t tileX = x / tile;
      const std::uint32_t tileY = y / tile;
      // Diagonal runs of one colour make turning easy to read; darker odd rows break them up.
      Rgb colour = tileColours[(tileX + tileY) % 4];
      if (tileY % 2 == 1) {
        colour = scaled(colour, 3, 4);
      }
      if (tileX == 0 && tileY == 0) {
        const bool inDisc =
            squaredDistance(x, y, tile / 2, tile / 2) < landmarkRadius * landmarkRadius;
        colour = inDisc ? black : landmarkColour;
      }
      // Tested last, so joints also frame the landmark tile. They lie on the left and top edges of
      // each tile only, which leaves a single joint 2 texels wide between neighbours, even across
      // the seam of a repeat.
      if (x % tile < joint || y % tile < joint) {
        colour = jointColour;
      }
      image.pixels[std::size_t{y} * size + x] = opaque(colour);
    }
  }
  return image;
}

}  // namespace rollwisp::tools
