#pragma once
// Reads a .dds texture file held in memory: DXT1, DXT3, DXT5 or 32-bit uncompressed, with or
// without its mip chain. Every size is checked against the data before it is used.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rollwisp {

enum class DdsFormat { dxt1, dxt3, dxt5, bgra8, bgrx8, rgba8, rgbx8 };

struct DdsLevel {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Offset and size of the level's bytes within the file data.
  std::size_t offset = 0;
  std::size_t size = 0;
};

struct DdsImage {
  DdsFormat format = DdsFormat::bgra8;
  // Top level first; one entry when the file has no mip chain.
  std::vector<DdsLevel> levels;
};

bool isCompressed(DdsFormat format);

// Empty for anything that is not a complete, supported .dds file.
std::optional<DdsImage> readDds(std::span<const std::uint8_t> data);

}  // namespace rollwisp
