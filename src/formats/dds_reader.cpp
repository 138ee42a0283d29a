/*
 * Reads the header of a DDS file and works out where each mip level lies, without copying or
 * decoding pixels. readDds checks the signature and sizes, has pixelFormatOf map the pixel format
 * to a supported one, then walks the levels from the largest down, advancing an offset through the
 * data. An unsupported format or data cut short gives an empty result, never a partial image.
 */
#include "formats/dds_reader.hpp"

#include <algorithm>
#include <cstring>

namespace rollwisp {

namespace {

constexpr std::size_t magicSize = 4;
constexpr std::size_t headerSize = 124;
constexpr std::size_t pixelFormatSize = 32;
constexpr std::uint32_t flagMipMapCount = 0x20000;
constexpr std::uint32_t pixelFourCc = 0x4;
constexpr std::uint32_t pixelRgb = 0x40;
constexpr std::uint32_t pixelAlpha = 0x1;
// Larger textures than this are refused so that level sizes cannot overflow.
constexpr std::uint32_t maxDimension = 16384;

// Little-endian read without a bounds check; the caller makes sure that four bytes exist at
// offset.
std::uint32_t readU32(std::span<const std::uint8_t> data, std::size_t offset) {
  return static_cast<std::uint32_t>(data[offset]) |
         static_cast<std::uint32_t>(data[offset + 1]) << 8 |
         static_cast<std::uint32_t>(data[offset + 2]) << 16 |
         static_cast<std::uint32_t>(data[offset + 3]) << 24;
}

constexpr std::uint32_t fourCc(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 8 |
         static_cast<std::uint32_t>(c) << 16 | static_cast<std::uint32_t>(d) << 24;
}

std::optional<DdsFormat> pixelFormatOf(std::span<const std::uint8_t> data) {
  // The pixel format block starts 72 bytes into the header, at byte 76 of the file.
  const std::size_t base = magicSize + 72;
  if (readU32(data, base) != pixelFormatSize) {
    return std::nullopt;
  }
  const std::uint32_t flags = readU32(data, base + 4);
  // A four-character code takes precedence; the colour masks below are then not read.
  if (flags & pixelFourCc) {
    switch (readU32(data, base + 8)) {
      case fourCc('D', 'X', 'T', '1'):
        return DdsFormat::dxt1;
      case fourCc('D', 'X', 'T', '3'):
        return DdsFormat::dxt3;
      case fourCc('D', 'X', 'T', '5'):
        return DdsFormat::dxt5;
      default:
        return std::nullopt;
    }
  }
  if (!(flags & pixelRgb) || readU32(data, base + 12) != 32) {
    return std::nullopt;
  }
  const std::uint32_t red = readU32(data, base + 16);
  const std::uint32_t green = readU32(data, base + 20);
  const std::uint32_t blue = readU32(data, base + 24);
  // The alpha mask counts only when its flag is set; otherwise the format is one without alpha.
  const std::uint32_t alpha = (flags & pixelAlpha) ? readU32(data, base + 28) : 0;
  if (green != 0x0000FF00u || (alpha != 0 && alpha != 0xFF000000u)) {
    return std::nullopt;
  }
  if (red == 0x00FF0000u && blue == 0x000000FFu) {
    return alpha ? DdsFormat::bgra8 : DdsFormat::bgrx8;
  }
  if (red == 0x000000FFu && blue == 0x00FF0000u) {
    return alpha ? DdsFormat::rgba8 : DdsFormat::rgbx8;
  }
  return std::nullopt;
}

std::size_t levelSize(DdsFormat format, std::uint32_t width, std::uint32_t height) {
  if (!isCompressed(format)) {
    return std::size_t{width} * height * 4;
  }
  const std::size_t blockBytes = format == DdsFormat::dxt1 ? 8 : 16;
  // Blocks cover 4x4 pixels and partial ones count whole: 5x5 in DXT1 takes 2 * 2 * 8 = 32 bytes.
  return std::size_t{(width + 3) / 4} * ((height + 3) / 4) * blockBytes;
}

}  // namespace

bool isCompressed(DdsFormat format) {
  return format == DdsFormat::dxt1 || format == DdsFormat::dxt3 || format == DdsFormat::dxt5;
}

std::optional<DdsImage> readDds(std::span<const std::uint8_t> data) {
  // The length is tested first, since the header reads that follow rely on all 128 bytes being
  // there.
  if (data.size() < magicSize + headerSize || std::memcmp(data.data(), "DDS ", magicSize) != 0 ||
      readU32(data, magicSize) != headerSize) {
    return std::nullopt;
  }
  const std::uint32_t flags = readU32(data, magicSize + 4);
  const std::uint32_t height = readU32(data, magicSize + 8);
  const std::uint32_t width = readU32(data, magicSize + 12);
  if (width == 0 || height == 0 || width > maxDimension || height > maxDimension) {
    return std::nullopt;
  }
  const std::optional<DdsFormat> format = pixelFormatOf(data);
  if (!format) {
    return std::nullopt;
  }
  std::uint32_t fullChain = 1;
  // Counts the halvings of the longer side down to 1: 256x64 allows 9 levels.
  for (std::uint32_t size = std::max(width, height); size > 1; size /= 2) {
    ++fullChain;
  }
  std::uint32_t levelCount = (flags & flagMipMapCount) ? readU32(data, magicSize + 24) : 1;
  if (levelCount == 0) {
    levelCount = 1;
  }
  if (levelCount > fullChain) {
    return std::nullopt;
  }

  DdsImage image;
  image.format = *format;
  std::size_t offset = magicSize + headerSize;
  std::uint32_t levelWidth = width;
  std::uint32_t levelHeight = height;
  for (std::uint32_t level = 0; level < levelCount; ++level) {
    const std::size_t size = levelSize(*format, levelWidth, levelHeight);
    // offset never exceeds data.size(), because each level is checked before it is added, so this
    // subtraction cannot wrap.
    if (size > data.size() - offset) {
      return std::nullopt;
    }
    image.levels.push_back({levelWidth, levelHeight, offset, size});
    offset += size;
    // The shorter side stays at 1 while the longer goes on halving: 8x2, 4x1, 2x1, 1x1.
    levelWidth = std::max(1u, levelWidth / 2);
    levelHeight = std::max(1u, levelHeight / 2);
  }
  return image;
}

}  // namespace rollwisp
