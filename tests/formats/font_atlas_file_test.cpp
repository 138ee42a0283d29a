/*
 * Checks the font atlas file format by writing a small file, reading it back and damaging it, and
 * checks which atlas is picked for a requested font. sampleFile supplies the data,
 * writeFontAtlasFile turns it into bytes, and readFontAtlasFile must return the same atlases or
 * nothing. The damage test overwrites values at fixed byte offsets, so those offsets, the sample's
 * face name and the file layout must change together.
 */
#include "formats/font_atlas_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/guarded_bytes.hpp"

namespace rollwisp {
namespace {

// A small atlas with two glyphs, its coverage a ramp.
SizedFontAtlas sampleAtlas(std::int32_t requestedHeight, std::uint32_t weight, bool italic) {
  SizedFontAtlas sized;
  sized.requestedHeight = requestedHeight;
  sized.weight = weight;
  sized.italic = italic;
  FontAtlas& atlas = sized.atlas;
  atlas.width = 8;
  atlas.height = 5;
  atlas.ascent = 4;
  atlas.lineHeight = 6;
  atlas.averageCharWidth = 3;
  // One byte per pixel, 40 in all. The last is 39 * 6 = 234, so the ramp does not wrap and a
  // misplaced byte shows up in the comparison.
  for (std::int32_t i = 0; i < atlas.width * atlas.height; ++i) {
    atlas.coverage.push_back(static_cast<std::uint8_t>(i * 6));
  }
  // The order is atlas x and y, width, height, left, top, advance. Both glyphs touch an edge of
  // the 8x5 atlas, A at row 1 + 4 = 5 and g at column 5 + 3 = 8, so a rectangle that just fits
  // must be accepted.
  atlas.glyphs['A'] = {1, 1, 3, 4, 0, -4, 4};
  atlas.glyphs['g'] = {5, 0, 3, 5, -1, -3, 3};
  return sized;
}

FontAtlasFile sampleFile() {
  return {"Arial", {sampleAtlas(-13, 700, false), sampleAtlas(-26, 700, false)}};
}

void expectSameAtlas(const SizedFontAtlas& a, const SizedFontAtlas& b) {
  EXPECT_EQ(a.requestedHeight, b.requestedHeight);
  EXPECT_EQ(a.weight, b.weight);
  EXPECT_EQ(a.italic, b.italic);
  EXPECT_EQ(a.atlas.width, b.atlas.width);
  EXPECT_EQ(a.atlas.height, b.atlas.height);
  EXPECT_EQ(a.atlas.ascent, b.atlas.ascent);
  EXPECT_EQ(a.atlas.lineHeight, b.atlas.lineHeight);
  EXPECT_EQ(a.atlas.averageCharWidth, b.atlas.averageCharWidth);
  EXPECT_EQ(a.atlas.coverage, b.atlas.coverage);
  // Covers every glyph slot, also those the sample leaves at their defaults.
  for (std::size_t i = 0; i < a.atlas.glyphs.size(); ++i) {
    const GlyphInfo& x = a.atlas.glyphs[i];
    const GlyphInfo& y = b.atlas.glyphs[i];
    EXPECT_EQ((std::vector<std::int32_t>{x.atlasX, x.atlasY, x.width, x.height, x.left, x.top,
                                         x.advance}),
              (std::vector<std::int32_t>{y.atlasX, y.atlasY, y.width, y.height, y.left, y.top,
                                         y.advance}))
        << "glyph " << i;
  }
}

TEST(FontAtlasFile, WhatIsWrittenReadsBackTheSame) {
  const FontAtlasFile written = sampleFile();
  const std::optional<FontAtlasFile> read = readFontAtlasFile(writeFontAtlasFile(written));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->faceName, "Arial");
  ASSERT_EQ(read->atlases.size(), 2u);
  expectSameAtlas(read->atlases[0], written.atlases[0]);
  expectSameAtlas(read->atlases[1], written.atlases[1]);
}

// Each cut file ends where memory does, so that a read past its end faults in any build.
TEST(FontAtlasFile, EveryShorterFileIsRefusedWithoutReadingPastIt) {
  const std::vector<std::uint8_t> bytes = writeFontAtlasFile(sampleFile());
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    const GuardedBytes cut({bytes.data(), size});
    EXPECT_FALSE(readFontAtlasFile(cut.bytes()).has_value()) << size << " bytes";
  }
  // The uncut bytes go through the same wrapper, which shows that the refusals above come from the
  // missing end.
  const GuardedBytes whole(bytes);
  EXPECT_TRUE(readFontAtlasFile(whole.bytes()).has_value());
}

// Offsets into a file of sampleFile(): 4 magic, 4 version, 4 + 5 name, 4 count, then the first
// atlas: 3 x 4 height, weight, italic, then width, height, ascent, line height, average width.
constexpr std::size_t versionAt = 4;
// 4 + 4 + 4 + 5, where the 5 is the length of Arial: a face name of another length moves this and
// every later offset.
constexpr std::size_t countAt = 17;
constexpr std::size_t firstAtlasAt = 21;
constexpr std::size_t italicAt = firstAtlasAt + 8;
constexpr std::size_t widthAt = firstAtlasAt + 12;
// Eight 4-byte values precede the glyphs; each glyph is then seven 4-byte fields.
constexpr std::size_t firstGlyphAt = firstAtlasAt + 32;
constexpr std::size_t glyphBytes = 28;

// Overwrites four bytes in place, lowest first, so the file keeps its length and only the value
// can cause a refusal. -1 is stored as FF FF FF FF.
void putI32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
  }
}

TEST(FontAtlasFile, RefusesBrokenFiles) {
  const std::vector<std::uint8_t> good = writeFontAtlasFile(sampleFile());
  ASSERT_TRUE(readFontAtlasFile(good).has_value());
  struct Case {
    const char* name;
    std::size_t at;
    std::int32_t value;
  };
  // Glyph records are indexed by character code from 0. 'A' is 65, so its record starts at 53 + 65
  // * 28 = 1873.
  const std::size_t glyphA = firstGlyphAt + 'A' * glyphBytes;
  // A at x 6 with width 3 ends at 9, past the width of 8; at y 2 with height 4 it ends at 6, past
  // the height of 5. An atlas width of 9 would need 45 coverage bytes where 40 are written.
  const Case cases[] = {
      {"magic", 0, 0x41465752 + 1},
      {"version", versionAt, 2},
      {"no atlas", countAt, 0},
      {"more atlases than written", countAt, 3},
      {"italic neither 0 nor 1", italicAt, 2},
      {"atlas without width", widthAt, 0},
      {"atlas wider than its coverage", widthAt, 9},
      {"glyph left of the atlas", glyphA, -1},
      {"glyph right of the atlas", glyphA, 6},
      {"glyph below the atlas", glyphA + 4, 2},
      {"negative glyph width", glyphA + 8, -1},
      {"huge advance", glyphA + 24, 1 << 20},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> broken = good;
    putI32(broken, c.at, c.value);
    EXPECT_FALSE(readFontAtlasFile(broken).has_value()) << c.name;
  }
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_FALSE(readFontAtlasFile(longer).has_value()) << "a byte after the last atlas";
}

TEST(FontAtlasFile, ClosestAtlasOfTheFaceWeightAndSlant) {
  FontAtlasFile file = sampleFile();
  // These two match some requested heights better than the right atlases do: a request for -20 at
  // weight 700 must still give -26, not this one of weight 400.
  file.atlases.push_back(sampleAtlas(-20, 400, false));
  file.atlases.push_back(sampleAtlas(-16, 700, true));
  struct Case {
    const char* name;
    const char* face;
    std::int32_t height;
    std::uint32_t weight;
    bool italic;
    std::int32_t expected;  // 0: none
  };
  // Weight and slant must match exactly; only the height may differ. -16 is 3 from -13 and 10 from
  // -26, -20 is 7 and 6 away, and -19 is 6 from both, where the smaller font wins.
  const Case cases[] = {
      {"exact", "Arial", -13, 700, false, -13},
      {"face ignores case", "ARIAL", -26, 700, false, -26},
      {"nearer the smaller", "Arial", -16, 700, false, -13},
      {"nearer the larger", "Arial", -20, 700, false, -26},
      {"as close to both: the smaller", "Arial", -19, 700, false, -13},
      {"beyond the largest", "Arial", -40, 700, false, -26},
      {"weight", "Arial", -13, 400, false, -20},
      {"slant", "Arial", -26, 700, true, -16},
      {"no such weight", "Arial", -13, 900, false, 0},
      {"other face", "Times", -13, 700, false, 0},
  };
  for (const Case& c : cases) {
    const SizedFontAtlas* found = closestFontAtlas(file, c.face, c.height, c.weight, c.italic);
    if (c.expected == 0) {
      EXPECT_EQ(found, nullptr) << c.name;
    } else {
      ASSERT_NE(found, nullptr) << c.name;
      EXPECT_EQ(found->requestedHeight, c.expected) << c.name;
    }
  }
}

}  // namespace
}  // namespace rollwisp
