// Makes the overlay font's glyphs for the browser build, with the desktop's own FreeType
// rasteriser, so that the page draws the same glyphs as the desktop: the face and weight the
// scene asks for ("Arial", bold, which fontconfig resolves as the desktop does), at the heights
// the scene asks for at the common device pixel ratios.
//
//   rollwisp_make_font_atlases OUTPUT

#include <cstdio>
#include <fstream>

#include "formats/font_atlas_file.hpp"
#include "sdl/font_raster.hpp"

namespace {

constexpr const char* faceName = "Arial";
constexpr std::uint32_t boldWeight = 700;
// The scene's font height at 96 dpi times 1, 1.25, 1.5, 2, 2.5 and 3: (dpi x 10) / -72.
constexpr std::int32_t heights[] = {-13, -16, -20, -26, -33, -40};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
    return 2;
  }
  rollwisp::FontAtlasFile file;
  file.faceName = faceName;
  for (const std::int32_t height : heights) {
    std::optional<rollwisp::FontAtlas> atlas =
        rollwisp::sdl::buildFontAtlas(faceName, height, boldWeight, false);
    if (!atlas) {
      std::fprintf(stderr, "%s: no font for \"%s\" at height %d\n", argv[0], faceName, height);
      return 1;
    }
    file.atlases.push_back({height, boldWeight, false, std::move(*atlas)});
  }
  const std::vector<std::uint8_t> bytes = rollwisp::writeFontAtlasFile(file);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
