// Each content reader checks a count against the bytes left before it makes room for what the
// count claims: a short file that claims much is refused with no more memory asked for than a
// small multiple of its own size. The allocation counter linked into this test sees every block
// the reader asks for.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "formats/dds_reader.hpp"
#include "formats/font_atlas_file.hpp"
#include "formats/x_mesh_reader.hpp"
#include "support/allocation_counter.hpp"
#include "support/x_files.hpp"

namespace rollwisp {
namespace {

void put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// The glyph atlas file's 16-byte header with no face name and the given atlas count.
std::vector<std::uint8_t> atlasHeader(std::uint32_t atlases) {
  std::vector<std::uint8_t> bytes{'R', 'W', 'F', 'A'};
  put32(bytes, 1);
  put32(bytes, 0);
  put32(bytes, atlases);
  return bytes;
}

// One atlas of the largest side the file allows, its glyphs all empty, without its coverage.
std::vector<std::uint8_t> atlasWithoutCoverage() {
  std::vector<std::uint8_t> bytes = atlasHeader(1);
  for (std::uint32_t value : {0xFFFFFFF3u, 700u, 0u, 8192u, 8192u, 10u, 12u, 6u}) {
    put32(bytes, value);
  }
  bytes.resize(bytes.size() + 256 * 7 * 4, 0);
  // The atlas needs at least one byte beyond its glyphs to pass the count check.
  bytes.push_back(0);
  return bytes;
}

// A DXT5 texture of the largest side the reader takes, with its whole mip chain, and no texels.
std::vector<std::uint8_t> ddsWithoutTexels() {
  std::vector<std::uint8_t> bytes{'D', 'D', 'S', ' '};
  const std::uint32_t header[31] = {124, 0x21007, 16384, 16384, 0, 0, 15};
  for (std::uint32_t value : header) {
    put32(bytes, value);
  }
  // The pixel format, 72 bytes into the header: size, four-character code flag, "DXT5".
  std::memcpy(bytes.data() + 4 + 72, "\x20\0\0\0\x04\0\0\0DXT5", 12);
  return bytes;
}

// A text mesh that claims a million positions and gives three.
std::vector<std::uint8_t> xClaimingAMillionPositions() {
  return bytesOf("xof 0303txt 0032\nMesh { 1000000; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }");
}

// The same in the binary form: a list of floats whose count claims 2^30.
std::vector<std::uint8_t> binaryXClaimingAMillionPositions() {
  BinaryX x;
  x.name("Mesh");
  x.open();
  x.integers({1'000'000});
  x.word(7);
  x.dword(1u << 30);
  return bytesOf(x.bytes);
}

struct ShortFile {
  const char* name;
  std::vector<std::uint8_t> (*make)();
  std::function<bool(std::span<const std::uint8_t>)> read;
};

TEST(ReaderAllocation, AShortFileThatClaimsMuchAsksForLittle) {
  const auto atlas = [](std::span<const std::uint8_t> bytes) {
    return readFontAtlasFile(bytes).has_value();
  };
  const auto mesh = [](std::span<const std::uint8_t> bytes) {
    return readXMesh(bytes).has_value();
  };
  const ShortFile files[] = {
      {"atlas header claiming 64 atlases", [] { return atlasHeader(64); }, atlas},
      {"atlas of 8192 x 8192 without coverage", atlasWithoutCoverage, atlas},
      {"dds of 16384 x 16384 without texels", ddsWithoutTexels,
       [](std::span<const std::uint8_t> bytes) { return readDds(bytes).has_value(); }},
      {"text .x claiming a million positions", xClaimingAMillionPositions, mesh},
      {"binary .x claiming 2^30 floats", binaryXClaimingAMillionPositions, mesh},
  };
  for (const ShortFile& file : files) {
    SCOPED_TRACE(file.name);
    const std::vector<std::uint8_t> bytes = file.make();
    startCountingAllocations();
    const bool read = file.read(bytes);
    stopCountingAllocations();
    EXPECT_FALSE(read);
    EXPECT_LE(largestCountedAllocation(), 1024 + 4 * bytes.size())
        << "for a file of " << bytes.size() << " bytes";
  }
}

}  // namespace
}  // namespace rollwisp
