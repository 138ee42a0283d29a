/*
 * Feeds hand-packed DXT blocks to decodeDxt and compares the RGBA bytes it returns with palettes
 * worked out by hand. colourBlock packs the 8 colour bytes that all three formats share; the DXT3
 * and DXT5 tests put 8 alpha bytes in front of them. texelAt then picks single texels out of the
 * decoded image. The last two tests cover sizes that are not multiples of four and input that must
 * be refused.
 */
#include "formats/dxt_decoder.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rollwisp {
namespace {

using Texel = std::array<int, 4>;

// One block: the two 5:6:5 end colours and each texel's 2-bit index, row by row.
std::vector<std::uint8_t> colourBlock(std::uint16_t first, std::uint16_t second,
                                      const std::array<int, 16>& indices) {
  // Texel i takes bits 2i and 2i + 1, so an index above 3 would spill into its neighbour. A row of
  // 0, 1, 2, 3 packs to the byte 0xE4, the first texel in the lowest bits.
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    bits |= static_cast<std::uint32_t>(indices[i]) << (2 * i);
  }
  return {static_cast<std::uint8_t>(first),      static_cast<std::uint8_t>(first >> 8),
          static_cast<std::uint8_t>(second),     static_cast<std::uint8_t>(second >> 8),
          static_cast<std::uint8_t>(bits),       static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

// Expects rows without padding, 4 bytes a texel, and does not check x and y. In a 6-wide image,
// texel (5, 4) starts at (4 * 6 + 5) * 4 = 116.
Texel texelAt(const std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t x,
              std::uint32_t y) {
  const std::size_t at = (std::size_t{y} * width + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

constexpr std::uint16_t white565 = 0xFFFF;
constexpr std::uint16_t black565 = 0x0000;
constexpr std::uint16_t red565 = 0xF800;
constexpr std::uint16_t blue565 = 0x001F;
// The index equals the column, so column x of a decoded block shows palette entry x.
constexpr std::array<int, 16> indexRamp = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};

TEST(DxtDecoder, Dxt1PalettesInBothModes) {
  struct Case {
    const char* name;
    std::uint16_t first, second;
    std::array<Texel, 4> palette;
  };
  // For red to blue, entry 2 is (2 * 255 + 0) / 3 = 170 in red and 85 in blue. The halfway grey is
  // 127.5 and is expected rounded up to 128. Equal ends count as not larger, so index 3 is
  // transparent there too.
  const Case cases[] = {
      // First larger: four opaque colours, the middle two a third and two thirds of the way.
      {"four colours",
       white565,
       black565,
       {{{255, 255, 255, 255}, {0, 0, 0, 255}, {170, 170, 170, 255}, {85, 85, 85, 255}}}},
      {"red to blue",
       red565,
       blue565,
       {{{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}}}},
      // First not larger: three colours, the middle one halfway, and transparent black.
      {"three colours",
       black565,
       white565,
       {{{0, 0, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}, {0, 0, 0, 0}}}},
      {"equal ends",
       red565,
       red565,
       {{{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 0, 0}}}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(decodeDxt(DdsFormat::dxt1, 4, 4, colourBlock(c.first, c.second, indexRamp), rgba))
        << c.name;
    for (std::uint32_t y = 0; y < 4; ++y) {
      for (std::uint32_t x = 0; x < 4; ++x) {
        EXPECT_EQ(texelAt(rgba, 4, x, y), c.palette[x]) << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(DxtDecoder, FiveAndSixBitChannelsSpanTheWholeByte) {
  // 5:6:5 (1, 1, 1) and (30, 62, 30): low and high values repeat their top bits below.
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(decodeDxt(
      DdsFormat::dxt1, 4, 4,
      colourBlock(0xF7DE, 0x0821, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}), rgba));
  // Five bits: 30 becomes 30 << 3 | 30 >> 2 = 247. Six bits: 62 becomes 62 << 2 | 62 >> 4 = 251.
  // The value 1 has no top bits to repeat, so it gives 8 and 4.
  EXPECT_EQ(texelAt(rgba, 4, 0, 0), (Texel{247, 251, 247, 255}));
  EXPECT_EQ(texelAt(rgba, 4, 1, 0), (Texel{8, 4, 8, 255}));
}

TEST(DxtDecoder, Dxt3ExplicitAlphaAndFourColoursAlways) {
  std::vector<std::uint8_t> block(8);
  // Alpha nibbles 0, 1, ..., 15 row by row, the low nibble first.
  for (std::size_t i = 0; i < 8; ++i) {
    // Byte i holds texels 2i and 2i + 1: byte 0 is 0x10 and byte 7 is 0xFE.
    block[i] = static_cast<std::uint8_t>((2 * i) | (2 * i + 1) << 4);
  }
  // Ends in the order that makes DXT1 use three colours: DXT3 still has four.
  const std::vector<std::uint8_t> colours = colourBlock(black565, white565, indexRamp);
  block.insert(block.end(), colours.begin(), colours.end());
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(decodeDxt(DdsFormat::dxt3, 4, 4, block, rgba));
  // A nibble n widens to n * 17, so 15 reaches exactly 255.
  for (std::uint32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(texelAt(rgba, 4, i % 4, i / 4)[3], static_cast<int>(i * 17)) << i;
  }
  // Index 2 is a third of the way from black to white, 85; the three-colour mode would give 128
  // here. The alpha is 2 * 17 = 34, taken from the nibble and not from the palette.
  EXPECT_EQ(texelAt(rgba, 4, 2, 0), (Texel{85, 85, 85, 34}));
  EXPECT_EQ(texelAt(rgba, 4, 3, 3), (Texel{170, 170, 170, 255}));
}

TEST(DxtDecoder, Dxt5AlphaPalettesInBothModes) {
  struct Case {
    const char* name;
    std::uint8_t first, second;
    std::array<int, 8> palette;
  };
  // A larger first alpha gives six steps between the ends, here 30 apart: (6 * 210 + 0) / 7 = 180.
  // Otherwise there are four steps, here 50 apart, and indices 6 and 7 mean 0 and 255.
  const Case cases[] = {
      {"eight alphas", 210, 0, {210, 0, 180, 150, 120, 90, 60, 30}},
      {"six alphas with 0 and 255", 0, 250, {0, 250, 50, 100, 150, 200, 0, 255}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> block = {c.first, c.second};
    // Texel i gets alpha index i % 8.
    std::uint64_t bits = 0;
    // Sixteen 3-bit indices need 48 bits, hence the 64-bit type. Texel 10 covers bits 30 to 32 and
    // so crosses a byte boundary.
    for (std::uint64_t i = 0; i < 16; ++i) {
      bits |= (i % 8) << (3 * i);
    }
    for (int i = 0; i < 6; ++i) {
      block.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    const std::vector<std::uint8_t> colours = colourBlock(white565, white565, {});
    block.insert(block.end(), colours.begin(), colours.end());
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(decodeDxt(DdsFormat::dxt5, 4, 4, block, rgba)) << c.name;
    for (std::uint32_t i = 0; i < 16; ++i) {
      EXPECT_EQ(texelAt(rgba, 4, i % 4, i / 4)[3], c.palette[i % 8]) << c.name << " texel " << i;
    }
  }
}

TEST(DxtDecoder, PartialBlocksAtTheEdgesKeepOnlyTheirTexelsInside) {
  // 6 x 5 texels: 2 x 2 blocks, each one colour, so each texel tells its block.
  const std::uint16_t colours[4] = {red565, blue565, white565, black565};
  std::vector<std::uint8_t> blocks;
  for (std::uint16_t colour : colours) {
    const std::vector<std::uint8_t> block = colourBlock(colour, colour, {});
    blocks.insert(blocks.end(), block.begin(), block.end());
  }
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(decodeDxt(DdsFormat::dxt1, 6, 5, blocks, rgba));
  ASSERT_EQ(rgba.size(), 6u * 5u * 4u);
  // Texel (3, 3) is the last one of the first block; the other three are the first texels past a
  // block edge, or next to one, in their own blocks.
  EXPECT_EQ(texelAt(rgba, 6, 3, 3), (Texel{255, 0, 0, 255}));
  EXPECT_EQ(texelAt(rgba, 6, 4, 0), (Texel{0, 0, 255, 255}));
  EXPECT_EQ(texelAt(rgba, 6, 0, 4), (Texel{255, 255, 255, 255}));
  EXPECT_EQ(texelAt(rgba, 6, 5, 4), (Texel{0, 0, 0, 255}));
}

TEST(DxtDecoder, RefusesWhatIsNotExactlyTheLevelsBlocks) {
  struct Case {
    const char* name;
    DdsFormat format;
    std::uint32_t width, height;
    std::size_t bytes;
  };
  // The first three sizes miss the required 32, 16 and 16 bytes. The last two have a byte count
  // that fits their dimensions, so the refusal must come from the zero width and from the format.
  const Case cases[] = {
      {"one byte short", DdsFormat::dxt1, 8, 8, 31},
      {"one byte over", DdsFormat::dxt5, 4, 4, 17},
      {"dxt1 size for dxt3", DdsFormat::dxt3, 4, 4, 8},
      {"no texels", DdsFormat::dxt1, 0, 4, 0},
      {"not compressed", DdsFormat::bgra8, 4, 4, 64},
  };
  for (const Case& c : cases) {
    // Starts with old content, so the check below shows that a refusal also empties the output.
    std::vector<std::uint8_t> rgba = {1, 2, 3};
    EXPECT_FALSE(decodeDxt(c.format, c.width, c.height, std::vector<std::uint8_t>(c.bytes), rgba))
        << c.name;
    EXPECT_TRUE(rgba.empty()) << c.name;
  }
}

}  // namespace
}  // namespace rollwisp
