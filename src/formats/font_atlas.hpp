#pragma once
// The glyphs of a font face at one size, rasterised into one 8-bit coverage image, with what it
// takes to lay out text in them.

#include <array>
#include <cstdint>
#include <vector>

namespace rollwisp {

struct GlyphInfo {
  // Placement of the glyph's image in the atlas, in pixels.
  std::int32_t atlasX = 0;
  std::int32_t atlasY = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Offset of the image's top-left corner from the pen on the baseline (y down).
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t advance = 0;
};

struct FontAtlas {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Row 0 first, one coverage byte per pixel.
  std::vector<std::uint8_t> coverage;
  // One per byte of text; a byte without a character has an empty glyph that does not advance.
  std::array<GlyphInfo, 256> glyphs{};
  // Distance from the top of a line to the baseline, and from one line to the next.
  std::int32_t ascent = 0;
  std::int32_t lineHeight = 0;
  std::int32_t averageCharWidth = 0;

  const GlyphInfo& glyphOf(char byte) const { return glyphs[static_cast<unsigned char>(byte)]; }
};

}  // namespace rollwisp
