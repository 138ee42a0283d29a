// The .dds reader and the glyph atlas file reader on the costliest files within the content file
// size limit: how long reading each takes. Each file is made once, before it is timed.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "formats/dds_reader.hpp"
#include "formats/file_bytes.hpp"
#include "formats/font_atlas_file.hpp"
#include "made_once.hpp"

namespace rollwisp {
namespace {

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// The largest side the reader takes, as DXT1 with its whole chain of 15 levels: the most levels
// and the largest file within the limit.
std::vector<std::uint8_t> largestDds() {
  std::size_t texels = 0;
  for (std::uint32_t side = 16384; side >= 1; side /= 2) {
    texels += std::size_t{std::max(1u, side / 4)} * std::max(1u, side / 4) * 8;
  }
  std::vector<std::uint8_t> bytes(128 + texels, 0);
  std::memcpy(bytes.data(), "DDS ", 4);
  const std::uint32_t header[] = {124, 0x21007, 16384, 16384, 0, 0, 15};
  for (std::size_t i = 0; i < std::size(header); ++i) {
    put32(bytes, 4 + 4 * i, header[i]);
  }
  std::memcpy(bytes.data() + 4 + 72, "\x20\0\0\0\x04\0\0\0DXT1", 12);
  return bytes;
}

// Atlases of the largest side the file allows, as many as fit in the size limit; every glyph
// of each placed in it.
std::vector<std::uint8_t> largestAtlasFile() {
  FontAtlasFile file{"Arial", {}};
  constexpr std::int32_t side = 8192;
  const std::size_t perAtlas = std::size_t{side} * side + 256 * 7 * 4 + 64;
  while ((file.atlases.size() + 1) * perAtlas < maxContentFileBytes) {
    SizedFontAtlas sized;
    sized.requestedHeight = -13 - static_cast<std::int32_t>(file.atlases.size());
    sized.weight = 700;
    sized.atlas.width = side;
    sized.atlas.height = side;
    sized.atlas.coverage.assign(std::size_t{side} * side, 0x80);
    for (std::size_t g = 0; g < sized.atlas.glyphs.size(); ++g) {
      sized.atlas.glyphs[g] = {static_cast<std::int32_t>(g * 30), 0, 30, 40, 0, -30, 31};
    }
    file.atlases.push_back(std::move(sized));
  }
  return writeFontAtlasFile(file);
}

template <typename Read>
void readFile(benchmark::State& state, const std::vector<std::uint8_t>& bytes, Read read) {
  bool accepted = false;
  for (auto _ : state) {
    accepted = read(bytes);
    benchmark::DoNotOptimize(accepted);
  }
  if (!accepted) {
    state.SkipWithError("refused");
  }
  state.counters["file MB"] = static_cast<double>(bytes.size()) / 1e6;
}

[[maybe_unused]] const bool registered = [] {
  registerMadeOnce("largestDds", largestDds,
                   [](benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
                     readFile(state, bytes, [](const std::vector<std::uint8_t>& file) {
                       return readDds(file).has_value();
                     });
                   });
  registerMadeOnce("largestAtlasFile", largestAtlasFile,
                   [](benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
                     readFile(state, bytes, [](const std::vector<std::uint8_t>& file) {
                       return readFontAtlasFile(file).has_value();
                     });
                   });
  return true;
}();

}  // namespace
}  // namespace rollwisp
