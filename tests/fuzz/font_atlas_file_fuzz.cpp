// libFuzzer harness of the font atlas file reader: any bytes either fail or give atlases whose
// glyphs lie inside their coverage, and that write back to the very same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formats/font_atlas_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rollwisp;
  const std::optional<FontAtlasFile> file = readFontAtlasFile({data, size});
  if (!file) {
    return 0;
  }
  for (const SizedFontAtlas& sized : file->atlases) {
    const FontAtlas& atlas = sized.atlas;
    if (atlas.coverage.size() != static_cast<std::size_t>(atlas.width) * atlas.height) {
      std::abort();
    }
    for (const GlyphInfo& glyph : atlas.glyphs) {
      if (glyph.width > 0 && glyph.height > 0) {
        // The sanitizer sees a read of the glyph's last coverage byte past the image.
        const std::size_t last =
            static_cast<std::size_t>(glyph.atlasY + glyph.height - 1) * atlas.width + glyph.atlasX +
            glyph.width - 1;
        volatile std::uint8_t corner = atlas.coverage.at(last);
        (void)corner;
      }
    }
  }
  const std::vector<std::uint8_t> written = writeFontAtlasFile(*file);
  if (written.size() != size || std::memcmp(written.data(), data, size) != 0) {
    std::abort();
  }
  return 0;
}
