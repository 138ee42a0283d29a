#pragma once
// A file of glyph atlases, one per size of one font face: made at build time by the desktop's
// FreeType rasteriser for a device that has no font rasteriser of its own (the browser), so
// that it draws the very same glyphs. Little-endian:
//
//   "RWFA", version (u32) 1, face name length (u32), face name, atlas count (u32), then for each
//   atlas: requested height, weight (i32, u32), italic (u32, 0 or 1), atlas width and height,
//   ascent, line height, average character width (5 x i32), 256 glyphs of 7 x i32 (atlas x, y,
//   width, height, left, top, advance), then width x height coverage bytes, row 0 first.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/font_atlas.hpp"

namespace rollwisp {

struct SizedFontAtlas {
  // The height as asked of the rasteriser: negative the em size, positive the cell height.
  std::int32_t requestedHeight = 0;
  std::uint32_t weight = 0;
  bool italic = false;
  FontAtlas atlas;
};

struct FontAtlasFile {
  std::string faceName;
  std::vector<SizedFontAtlas> atlases;
};

std::vector<std::uint8_t> writeFontAtlasFile(const FontAtlasFile& file);
// Empty for anything but a complete file whose glyphs all lie inside their atlas.
std::optional<FontAtlasFile> readFontAtlasFile(std::span<const std::uint8_t> data);

// The atlas of the file's face whose requested height is closest to the one asked for, of that
// weight and slant: a device of another pixel density gets the nearest size that was made (the
// smaller of two as close). Null when the face name differs (ignoring case) or no atlas has that
// weight and slant.
const SizedFontAtlas* closestFontAtlas(const FontAtlasFile& file, const std::string& faceName,
                                       std::int32_t height, std::uint32_t weight, bool italic);

}  // namespace rollwisp
