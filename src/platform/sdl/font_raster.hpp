#pragma once
// The glyphs of the printable Windows-1252 characters of a font face, found through fontconfig
// and rasterised once with FreeType (antialiased) into one 8-bit coverage image.

#include <cstdint>
#include <optional>
#include <string>

#include "formats/font_atlas.hpp"

namespace rollwisp::sdl {

// height < 0: the em size in pixels (-height); height > 0: ascent plus descent in pixels;
// 0: a default size. weight as in Windows (400 normal, 700 bold). Empty when no face is found or
// it cannot be drawn at that size; then cause, when given, says which.
std::optional<FontAtlas> buildFontAtlas(const std::string& faceName, std::int32_t height,
                                        std::uint32_t weight, bool italic,
                                        std::string* cause = nullptr);

}  // namespace rollwisp::sdl
