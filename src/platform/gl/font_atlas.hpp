#pragma once
// The glyphs of the printable Windows-1252 characters of a font face, found through fontconfig
// and rasterised once with FreeType (antialiased) into one 8-bit coverage image.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rollwisp::gl {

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

// height < 0: the em size in pixels (-height); height > 0: ascent plus descent in pixels;
// 0: a default size. weight as in Windows (400 normal, 700 bold). Empty when no face is found.
std::optional<FontAtlas> buildFontAtlas(const std::string& faceName, std::int32_t height,
                                        std::uint32_t weight, bool italic);

}  // namespace rollwisp::gl
