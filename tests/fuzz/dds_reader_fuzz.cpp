// libFuzzer harness of the .dds reader: any bytes either fail or give levels that lie inside the
// data, each as large as its format and size require; the S3TC decoder takes each compressed
// level whole and gives every texel of it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "formats/dds_reader.hpp"
#include "formats/dxt_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rollwisp;
  const std::optional<DdsImage> image = readDds({data, size});
  if (!image) {
    return 0;
  }
  if (image->levels.empty()) {
    std::abort();
  }
  const std::size_t blockBytes = image->format == DdsFormat::dxt1 ? 8 : 16;
  for (const DdsLevel& level : image->levels) {
    const std::size_t expected =
        isCompressed(image->format)
            ? std::size_t{(level.width + 3) / 4} * ((level.height + 3) / 4) * blockBytes
            : std::size_t{level.width} * level.height * 4;
    if (level.width == 0 || level.height == 0 || level.size != expected || level.offset > size ||
        level.size > size - level.offset) {
      std::abort();
    }
    // The sanitizer sees a read of the level's last byte past the input.
    volatile std::uint8_t last = data[level.offset + level.size - 1];
    (void)last;
    if (isCompressed(image->format)) {
      std::vector<std::uint8_t> rgba;
      if (!decodeDxt(image->format, level.width, level.height, {data + level.offset, level.size},
                     rgba) ||
          rgba.size() != std::size_t{level.width} * level.height * 4) {
        std::abort();
      }
    }
  }
  return 0;
}
