/*
 * Turns one level of block-compressed texels into plain RGBA rows. decodeDxt checks the format and
 * byte count first, then walks the blocks left to right and top to bottom, unpacking each into one
 * 16-texel scratch array and copying out the part that lies inside the level. Colour has to be
 * decoded before alpha, because the colour step writes all four channels and the alpha step then
 * replaces only the fourth.
 */
#include "formats/dxt_decoder.hpp"

#include <algorithm>
#include <array>

namespace rollwisp {

namespace {

constexpr std::uint32_t blockSide = 4;
constexpr std::size_t texelsPerBlock = blockSide * blockSide;

using Texel = std::array<std::uint8_t, 4>;
using BlockTexels = std::array<Texel, texelsPerBlock>;

std::uint32_t readU16(const std::uint8_t* bytes) {
  // Little-endian whatever the host's byte order: bytes 0x34, 0x12 read as 0x1234.
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8;
}

// 5 or 6 bits to 8 by repeating the top bits below them, so that 0 stays 0 and all ones 255.
Texel expand565(std::uint32_t colour) {
  const std::uint32_t red = (colour >> 11) & 0x1F;
  const std::uint32_t green = (colour >> 5) & 0x3F;
  const std::uint32_t blue = colour & 0x1F;
  // A red of 16 becomes 128 | 4 = 132, and a green of 32 becomes 128 | 2 = 130.
  return {static_cast<std::uint8_t>(red << 3 | red >> 2),
          static_cast<std::uint8_t>(green << 2 | green >> 4),
          static_cast<std::uint8_t>(blue << 3 | blue >> 2), 255};
}

// (weightA * a + weightB * b) / (weightA + weightB), rounded to nearest.
std::uint8_t mix(std::uint32_t a, std::uint32_t weightA, std::uint32_t b, std::uint32_t weightB) {
  const std::uint32_t total = weightA + weightB;
  // Adding half the total before dividing turns truncation into rounding: 10 and 12 weighted 2 to
  // 1 give (32 + 1) / 3 = 11, not 10.
  return static_cast<std::uint8_t>((a * weightA + b * weightB + total / 2) / total);
}

Texel mixTexel(const Texel& a, std::uint32_t weightA, const Texel& b, std::uint32_t weightB) {
  return {mix(a[0], weightA, b[0], weightB), mix(a[1], weightA, b[1], weightB),
          mix(a[2], weightA, b[2], weightB), 255};
}

// The colour half of a block. Three-colour mode (with transparent black) only for DXT1: DXT3
// and DXT5 always interpolate four colours.
void decodeColours(const std::uint8_t* block, bool dxt1, BlockTexels& texels) {
  const std::uint32_t first = readU16(block);
  const std::uint32_t second = readU16(block + 2);
  std::array<Texel, 4> palette{expand565(first), expand565(second)};
  // The raw 16-bit values are compared, so the order in which the end colours are stored picks the
  // mode. Equal values in DXT1 take the three-colour branch.
  if (!dxt1 || first > second) {
    palette[2] = mixTexel(palette[0], 2, palette[1], 1);
    palette[3] = mixTexel(palette[0], 1, palette[1], 2);
  } else {
    palette[2] = mixTexel(palette[0], 1, palette[1], 1);
    palette[3] = Texel{0, 0, 0, 0};
  }
  // Texel 0 sits in the lowest two bits and the rest follow in row order, so texel 5 uses bits 10
  // and 11.
  const std::uint32_t indices = readU16(block + 4) | readU16(block + 6) << 16;
  for (std::size_t i = 0; i < texelsPerBlock; ++i) {
    texels[i] = palette[(indices >> (2 * i)) & 0x3];
  }
}

void decodeExplicitAlpha(const std::uint8_t* block, BlockTexels& texels) {
  for (std::size_t i = 0; i < texelsPerBlock; ++i) {
    // Two texels share a byte, low nibble first: texel 5 is the high nibble of byte 2.
    const std::uint32_t nibble = (block[i / 2] >> (4 * (i % 2))) & 0xF;
    // 17 is 255 / 15, so 0 stays 0, 8 becomes 136 and 15 becomes 255.
    texels[i][3] = static_cast<std::uint8_t>(nibble * 17);
  }
}

void decodeInterpolatedAlpha(const std::uint8_t* block, BlockTexels& texels) {
  const std::uint32_t first = block[0];
  const std::uint32_t second = block[1];
  std::array<std::uint8_t, 8> palette{static_cast<std::uint8_t>(first),
                                      static_cast<std::uint8_t>(second)};
  // The order of the end alphas picks the palette. Ends 200 and 60 give six values between,
  // starting at (200 * 6 + 60) / 7 = 180; ends 60 and 200 give four, starting at (60 * 4 + 200) /
  // 5 = 88, plus fixed 0 and 255.
  if (first > second) {
    for (std::uint32_t i = 1; i <= 6; ++i) {
      palette[i + 1] = mix(first, 7 - i, second, i);
    }
  } else {
    for (std::uint32_t i = 1; i <= 4; ++i) {
      palette[i + 1] = mix(first, 5 - i, second, i);
    }
    palette[6] = 0;
    palette[7] = 255;
  }
  // A 3-bit index can straddle two bytes (texel 2 uses bits 6 to 8), so all 48 bits are gathered
  // before any is read.
  std::uint64_t indices = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    indices |= std::uint64_t{block[2 + i]} << (8 * i);
  }
  for (std::size_t i = 0; i < texelsPerBlock; ++i) {
    texels[i][3] = palette[(indices >> (3 * i)) & 0x7];
  }
}

}  // namespace

bool decodeDxt(DdsFormat format, std::uint32_t width, std::uint32_t height,
               std::span<const std::uint8_t> blocks, std::vector<std::uint8_t>& rgba) {
  rgba.clear();
  if (!isCompressed(format) || width == 0 || height == 0) {
    return false;
  }
  const std::size_t blockBytes = format == DdsFormat::dxt1 ? 8 : 16;
  const std::uint32_t blocksAcross = (width + blockSide - 1) / blockSide;
  const std::uint32_t blocksDown = (height + blockSide - 1) / blockSide;
  // The block loop reads without further bounds checks and relies on this exact match. A 5x5 DXT1
  // level needs 2 * 2 blocks of 8 bytes, 32 in all.
  if (blocks.size() != std::size_t{blocksAcross} * blocksDown * blockBytes) {
    return false;
  }
  rgba.resize(std::size_t{width} * height * 4);
  BlockTexels texels{};
  const std::uint8_t* block = blocks.data();
  for (std::uint32_t blockY = 0; blockY < blocksDown; ++blockY) {
    for (std::uint32_t blockX = 0; blockX < blocksAcross; ++blockX, block += blockBytes) {
      // In the 16-byte formats the alpha half comes first and the colour half follows it.
      const std::uint8_t* colours = format == DdsFormat::dxt1 ? block : block + 8;
      decodeColours(colours, format == DdsFormat::dxt1, texels);
      if (format == DdsFormat::dxt3) {
        decodeExplicitAlpha(block, texels);
      } else if (format == DdsFormat::dxt5) {
        decodeInterpolatedAlpha(block, texels);
      }
      // Texels of a partial block beyond the level's edge are dropped.
      const std::uint32_t rows = std::min(blockSide, height - blockY * blockSide);
      const std::uint32_t columns = std::min(blockSide, width - blockX * blockSide);
      for (std::uint32_t row = 0; row < rows; ++row) {
        const std::size_t y = std::size_t{blockY} * blockSide + row;
        // Output rows are as wide as the level, not the block grid: with width 5, row 2 of the
        // second block starts at texel 2 * 5 + 4 = 14, byte 56.
        std::uint8_t* out = rgba.data() + (y * width + std::size_t{blockX} * blockSide) * 4;
        for (std::uint32_t column = 0; column < columns; ++column, out += 4) {
          std::copy_n(texels[row * blockSide + column].data(), 4, out);
        }
      }
    }
  }
  return true;
}

}  // namespace rollwisp
