/*
 * Builds DDS files in memory and checks what readDds makes of them. makeDds writes the 128-byte
 * header through putU32 and appends the pixel data; the tests read the result as it stands and
 * check format, level offsets and sizes, or damage a copy first and expect no image. A last test
 * reads two textures from disk, by paths relative to the working directory.
 */
#include "formats/dds_reader.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "formats/file_bytes.hpp"
#include "support/guarded_bytes.hpp"

namespace rollwisp {
namespace {

// Stores value lowest byte first, as DDS headers hold it: 0x1007 becomes 07 10 00 00. The four
// bytes must already exist, since the vector's index is unchecked and nothing grows here.
void putU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// A header for a width x height file; the pixel data (dataBytes) follows, filled with a ramp.
std::vector<std::uint8_t> makeDds(std::uint32_t width, std::uint32_t height, std::uint32_t mipCount,
                                  const char* fourCc, std::uint32_t alphaMask,
                                  std::size_t dataBytes) {
  std::vector<std::uint8_t> bytes(128 + dataBytes, 0);
  std::memcpy(bytes.data(), "DDS ", 4);
  putU32(bytes, 4, 124);
  // 0x1007 marks caps, height, width and pixel format as present; 0x20000 adds the mip count and
  // stays out for a count of 0 or 1.
  putU32(bytes, 8, 0x1007 | (mipCount > 1 ? 0x20000u : 0u));
  putU32(bytes, 12, height);
  putU32(bytes, 16, width);
  putU32(bytes, 28, mipCount);
  putU32(bytes, 76, 32);
  if (fourCc != nullptr) {
    putU32(bytes, 80, 0x4);
    std::memcpy(bytes.data() + 84, fourCc, 4);
  } else {
    // The alpha flag follows the mask: a mask of 0 gives the file expected to read as bgrx8,
    // 0xFF000000 the one expected as bgra8.
    putU32(bytes, 80, 0x40 | (alphaMask ? 0x1u : 0u));
    putU32(bytes, 88, 32);
    putU32(bytes, 92, 0x00FF0000u);
    putU32(bytes, 96, 0x0000FF00u);
    putU32(bytes, 100, 0x000000FFu);
    putU32(bytes, 104, alphaMask);
  }
  for (std::size_t i = 128; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(i);
  }
  return bytes;
}

TEST(DdsReader, ReadsEveryLevelOfSupportedFormats) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    DdsFormat format;
    std::vector<std::size_t> levelSizes;
  };
  // Each data size is the exact sum of its levels: 4x2, 2x1 and 1x1 at four bytes a pixel take 32
  // + 8 + 4. The last case has a mip count of 0, which must still give one level.
  const Case cases[] = {
      // 8x8 DXT1: 4 blocks, 1, 1, 1 (partial blocks round up to one).
      {"dxt1 chain", makeDds(8, 8, 4, "DXT1", 0, 32 + 8 + 8 + 8), DdsFormat::dxt1, {32, 8, 8, 8}},
      {"dxt3 single", makeDds(8, 4, 1, "DXT3", 0, 32), DdsFormat::dxt3, {32}},
      {"dxt5 chain", makeDds(4, 4, 3, "DXT5", 0, 48), DdsFormat::dxt5, {16, 16, 16}},
      {"a8r8g8b8 chain",
       makeDds(4, 2, 3, nullptr, 0xFF000000u, 32 + 8 + 4),
       DdsFormat::bgra8,
       {32, 8, 4}},
      {"x8r8g8b8 single", makeDds(2, 2, 0, nullptr, 0, 16), DdsFormat::bgrx8, {16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<DdsImage> image = readDds(c.file);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->format, c.format);
    ASSERT_EQ(image->levels.size(), c.levelSizes.size());
    std::size_t offset = 128;
    for (std::size_t i = 0; i < c.levelSizes.size(); ++i) {
      EXPECT_EQ(image->levels[i].offset, offset);
      EXPECT_EQ(image->levels[i].size, c.levelSizes[i]);
      offset += c.levelSizes[i];
    }
    EXPECT_LE(offset, c.file.size());
  }
}

TEST(DdsReader, RefusesBrokenFilesWithoutReadingPastThem) {
  const std::vector<std::uint8_t> good = makeDds(8, 8, 4, "DXT1", 0, 56);
  ASSERT_TRUE(readDds(good).has_value());
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> breakIt;
  };
  // An 8x8 image has four levels (8, 4, 2, 1), so a count of 5 goes past 1x1. Popping one byte
  // leaves 55 of the 56 that the levels need.
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }},
      {"header cut short", [](auto& b) { b.resize(100); }},
      {"last level cut short", [](auto& b) { b.pop_back(); }},
      {"no pixel data", [](auto& b) { b.resize(128); }},
      {"wrong magic", [](auto& b) { b[0] = 'X'; }},
      {"wrong header size", [](auto& b) { putU32(b, 4, 123); }},
      {"wrong pixel format size", [](auto& b) { putU32(b, 76, 31); }},
      {"zero width", [](auto& b) { putU32(b, 16, 0); }},
      {"huge height", [](auto& b) { putU32(b, 12, 0x40000000u); }},
      {"more levels than the chain", [](auto& b) { putU32(b, 28, 5); }},
      {"unknown four-cc", [](auto& b) { std::memcpy(b.data() + 84, "DX10", 4); }},
      {"24-bit rgb",
       [](auto& b) {
         putU32(b, 80, 0x40);
         putU32(b, 88, 24);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Where memory ends with the data, so that a read past it faults in any build.
    std::vector<std::uint8_t> broken = good;
    c.breakIt(broken);
    const GuardedBytes exact(broken);
    EXPECT_FALSE(readDds(exact.bytes()).has_value());
  }
}

TEST(DdsReader, ReadsTheShippedTextures) {
  for (const char* path :
       {"Content/Textures/ball_decal_map.dds", "Content/Textures/floor_decal_map.dds"}) {
    SCOPED_TRACE(path);
    const auto bytes = readFileBytes(path);
    ASSERT_TRUE(bytes.has_value());
    const std::optional<DdsImage> image = readDds(*bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_GT(image->levels.size(), 1u);
    // A full chain halves down to 1x1, so a reader that stopped early would fail here.
    EXPECT_EQ(image->levels.back().width, 1u);
    EXPECT_EQ(image->levels.back().height, 1u);
  }
}

}  // namespace
}  // namespace rollwisp
