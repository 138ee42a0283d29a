/*
 * Turns a font name, height, weight and slant into one coverage image with the glyphs of the
 * Windows-1252 characters, plus the measures needed to set text with them. findFace lets
 * fontconfig pick a font file, setSize scales the FreeType face, rasterise draws and packs the
 * glyphs, and rasteriseFace adds the line measures. The size must be set before anything is drawn
 * or measured. Each step that fails leaves its reason in a string, which buildFontAtlas hands to
 * the caller if it is wanted.
 */
#include "font_raster.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "base/start_up_phases.hpp"
#include "formats/windows_1252.hpp"

namespace rollwisp::sdl {

namespace {

// Used when the caller asks for height 0.
constexpr std::int32_t defaultPixelHeight = 16;
constexpr std::int32_t atlasWidth = 512;
// Empty pixels kept around each glyph, so that sampling at its edge does not pick up a neighbour.
constexpr std::int32_t glyphPadding = 1;

// A file can hold several faces, so the path alone does not name one.
struct FaceFile {
  std::string path;
  int index = 0;
};

// Maps the Windows weight scale to fontconfig's, which has other numbers. Each step takes all
// weights from its bound up: 650 becomes demibold, and anything below 500, light weights and 0
// included, becomes regular.
int fontconfigWeight(std::uint32_t weight) {
  if (weight >= 800) {
    return FC_WEIGHT_EXTRABOLD;
  }
  if (weight >= 700) {
    return FC_WEIGHT_BOLD;
  }
  if (weight >= 600) {
    return FC_WEIGHT_DEMIBOLD;
  }
  if (weight >= 500) {
    return FC_WEIGHT_MEDIUM;
  }
  return FC_WEIGHT_REGULAR;
}

// fontconfig answers with the closest font it has, so the face found may bear another name than
// the one asked for. None comes back only with cause filled in.
std::optional<FaceFile> findFace(const std::string& faceName, std::uint32_t weight, bool italic,
                                 std::string& cause) {
  const StartUpPhase phase("font match");
  if (!FcInit()) {
    cause = "fontconfig could not read its configuration";
    return std::nullopt;
  }
  // Each call can fail for want of memory; a pattern without all its parts would match some other
  // font.
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) {
    cause = "fontconfig ran out of memory";
    return std::nullopt;
  }
  // The chain stops at the first call that fails, and described then tells lack of memory apart
  // from having no match.
  const bool described =
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName.c_str())) &&
      FcPatternAddInteger(pattern, FC_WEIGHT, fontconfigWeight(weight)) &&
      FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN) &&
      FcPatternAddBool(pattern, FC_SCALABLE, FcTrue) &&
      FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcPattern* match = nullptr;
  if (described) {
    // fontconfig needs its defaults filled in before FcFontMatch, after the configuration's own
    // substitutions.
    FcDefaultSubstitute(pattern);
    FcResult matchResult = FcResultNoMatch;
    match = FcFontMatch(nullptr, pattern, &matchResult);
  }
  // The match is a pattern of its own, so the request can go now whether or not one was found.
  FcPatternDestroy(pattern);
  if (match == nullptr) {
    cause = described ? "fontconfig knows no scalable font to stand for it"
                      : "fontconfig ran out of memory";
    return std::nullopt;
  }
  std::optional<FaceFile> face;
  FcChar8* file = nullptr;
  int index = 0;
  // A font file without an index holds one face, number 0.
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) {
      index = 0;
    }
    // The string belongs to match, so the path is copied before match is destroyed.
    face = FaceFile{reinterpret_cast<const char*>(file), index};
  } else {
    cause = "fontconfig knows no scalable font to stand for it";
  }
  FcPatternDestroy(match);
  return face;
}

// "U+00E9", as character tables name it.
std::string codePoint(char32_t character) {
  char text[16];
  std::snprintf(text, sizeof(text), "U+%04X", static_cast<unsigned>(character));
  return text;
}

bool setSize(FT_Face face, std::int32_t height) {
  FT_Size_RequestRec request{};
  // Windows reads a negative height as the em size and a positive one as the cell height.
  request.type = height > 0 ? FT_SIZE_REQUEST_TYPE_REAL_DIM : FT_SIZE_REQUEST_TYPE_NOMINAL;
  const std::int32_t pixels = height == 0 ? defaultPixelHeight : std::abs(height);
  // FreeType takes sizes in 64ths of a pixel: height -12 asks for an em of 768, height 16 for a
  // cell of 1024. The width stays 0, which makes it follow the height.
  request.height = static_cast<FT_Long>(pixels) * 64;
  return FT_Request_Size(face, &request) == 0;
}

// Works in two passes, as the height of the image is known only once all glyphs have their places.
// The first draws each glyph, places it and keeps its pixels; the second copies them into the
// atlas. One glyph that fails ends the whole atlas.
bool rasterise(FT_Face face, FontAtlas& atlas, std::string& cause) {
  // Glyphs are rendered one by one and placed in rows on the fly; the image grows downwards.
  std::int32_t penX = glyphPadding;
  std::int32_t penY = glyphPadding;
  std::int32_t rowHeight = 0;
  struct Pending {
    std::vector<std::uint8_t> pixels;
  };
  std::vector<Pending> images(atlas.glyphs.size());
  for (std::size_t byte = 0; byte < atlas.glyphs.size(); ++byte) {
    const char32_t character = unicodeOfWindows1252(static_cast<std::uint8_t>(byte));
    // A byte without a character in Windows-1252 keeps its glyph entry as it was and takes no
    // room.
    if (character == 0) {
      continue;
    }
    // A character the face lacks gets its missing-glyph box, as on Windows.
    if (FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
      cause = "FreeType cannot draw its character " + codePoint(character);
      return false;
    }
    // FreeType reuses this slot for the next character, so measures and pixels must be copied out
    // within this round.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphInfo& glyph = atlas.glyphs[byte];
    glyph.width = static_cast<std::int32_t>(bitmap.width);
    glyph.height = static_cast<std::int32_t>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    // FreeType measures up from the baseline, the atlas downwards, hence the sign: a glyph rising
    // 10 pixels above the baseline gets top = -10.
    glyph.top = -slot->bitmap_top;
    // The advance is in 64ths of a pixel; adding 32 rounds to the nearest: 480, or 7.5 pixels,
    // gives 8, and 465 gives 7.
    glyph.advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
    // Wider than 510 pixels would not fit even in an empty row, and starting a new one would not
    // help.
    if (glyph.width > atlasWidth - 2 * glyphPadding) {
      cause = "its character " + codePoint(character) + " is " + std::to_string(glyph.width) +
              " pixels wide, more than the glyph atlas holds";
      return false;
    }
    // The right padding counts too: at penX = 500 a glyph 11 wide just fits, 500 + 11 + 1 = 512,
    // and one 12 wide starts the next row below the tallest glyph of this one.
    if (penX + glyph.width + glyphPadding > atlasWidth) {
      penX = glyphPadding;
      penY += rowHeight + glyphPadding;
      rowHeight = 0;
    }
    glyph.atlasX = penX;
    glyph.atlasY = penY;
    penX += glyph.width + glyphPadding;
    rowHeight = std::max(rowHeight, glyph.height);
    Pending& image = images[byte];
    image.pixels.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (std::int32_t row = 0; row < glyph.height; ++row) {
      // Rows in FreeType's bitmap are pitch bytes apart, which can be more than the width; the
      // kept copy has no such gaps.
      const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
      std::copy(source, source + glyph.width,
                image.pixels.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    }
  }
  atlas.width = atlasWidth;
  atlas.height = penY + rowHeight + glyphPadding;
  // Padding and unused room must read as no coverage, so the image starts as zeros.
  atlas.coverage.assign(static_cast<std::size_t>(atlas.width) * atlas.height, 0);
  for (std::size_t i = 0; i < atlas.glyphs.size(); ++i) {
    const GlyphInfo& glyph = atlas.glyphs[i];
    for (std::int32_t row = 0; row < glyph.height; ++row) {
      std::copy_n(images[i].pixels.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width,
                  glyph.width,
                  atlas.coverage.begin() +
                      static_cast<std::ptrdiff_t>(glyph.atlasY + row) * atlas.width + glyph.atlasX);
    }
  }
  return true;
}

// The atlas, or why there is none in cause.
std::optional<FontAtlas> rasteriseFace(const std::string& faceName, std::int32_t height,
                                       std::uint32_t weight, bool italic, std::string& cause) {
  // fontconfig is asked first, so FreeType is not started when there is no file to open.
  const std::optional<FaceFile> file = findFace(faceName, weight, italic, cause);
  if (!file) {
    return std::nullopt;
  }
  const StartUpPhase phase("glyph atlas");
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    cause = "FreeType could not start";
    return std::nullopt;
  }
  std::optional<FontAtlas> result;
  FT_Face face = nullptr;
  if (FT_New_Face(library, file->path.c_str(), file->index, &face) != 0) {
    cause = "FreeType cannot read the font file fontconfig names, " + file->path;
  } else {
    FontAtlas atlas;
    if (!setSize(face, height)) {
      cause = file->path + " cannot be drawn at that size";
    } else if (rasterise(face, atlas, cause)) {
      const FT_Size_Metrics& metrics = face->size->metrics;
      atlas.ascent = static_cast<std::int32_t>((metrics.ascender + 32) >> 6);
      // The descender is negative below the baseline, so subtracting it adds its depth: 960 and
      // -256 give 1216 + 32 = 1248, which is 19 whole pixels.
      atlas.lineHeight =
          static_cast<std::int32_t>((metrics.ascender - metrics.descender + 32) >> 6);
      // The average width as Windows reports it comes from the OS/2 table when there is one.
      const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      if (os2 != nullptr && os2->xAvgCharWidth > 0) {
        // The table counts in font units: an average of 1024 at 2048 units per em and 16 pixels
        // per em gives 8 pixels. The table belongs to the face and must be read before the face is
        // closed.
        atlas.averageCharWidth = static_cast<std::int32_t>(std::lround(
            os2->xAvgCharWidth * static_cast<double>(metrics.x_ppem) / face->units_per_EM));
      } else {
        atlas.averageCharWidth = atlas.glyphOf('x').advance;
      }
      result = std::move(atlas);
    }
    // The face goes before the library that made it. The atlas holds its own copies and outlives
    // both.
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return result;
}

}  // namespace

std::optional<FontAtlas> buildFontAtlas(const std::string& faceName, std::int32_t height,
                                        std::uint32_t weight, bool italic, std::string* cause) {
  std::string why;
  std::optional<FontAtlas> atlas = rasteriseFace(faceName, height, weight, italic, why);
  // The caller's string is written only on failure and keeps its old content otherwise; null means
  // the reason is not wanted.
  if (!atlas && cause != nullptr) {
    *cause = std::move(why);
  }
  return atlas;
}

}  // namespace rollwisp::sdl
