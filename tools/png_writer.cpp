/*
 * Turns an image into PNG bytes in memory. The texels are first unpacked into filtered rows, these
 * are wrapped in a zlib stream, and the stream goes into a chunk between the header and end
 * chunks. Two checksums are involved: Adler-32 covers the raw rows inside the zlib stream, while a
 * CRC-32 covers each chunk around it. PNG and zlib numbers are big-endian, but the lengths of
 * stored deflate blocks are little-endian.
 */
#include "png_writer.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace rollwisp::tools {

namespace {

// The length field of a stored block has 16 bits.
constexpr std::size_t maxStoredBlock = 65535;

// Precomputes the effect of eight shift steps for each byte value, lowest bit first, so that crc32
// needs one lookup per byte.
std::array<std::uint32_t, 256> crcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) {
      c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    table[n] = c;
  }
  return table;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = crcTable();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
  }
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const std::uint8_t byte : data) {
    // Reducing after each byte keeps both sums below 65521, so they fit the 16-bit halves of the
    // result.
    a = (a + byte) % 65521u;
    b = (b + a) % 65521u;
  }
  return b << 16 | a;
}

void putU32BigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

void putChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& data) {
  putU32BigEndian(out, static_cast<std::uint32_t>(data.size()));
  // Kept as an index because the inserts may reallocate the vector. The checksum covers the type
  // and the data but not the length before them.
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  putU32BigEndian(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks: no compression, so nothing but the data decides the bytes.
std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out{0x78, 0x01};
  std::size_t offset = 0;
  // The body runs at least once, so empty data still yields the final block that deflate requires.
  do {
    const std::size_t length = std::min(maxStoredBlock, data.size() - offset);
    const bool last = offset + length == data.size();
    // This byte holds the final-block flag and block type 0. The length and its complement follow,
    // low byte first: 70000 bytes make a block of 65535 and a last one of 4465 (0x1171), written
    // as 71 11 8E EE.
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(~length));
    out.push_back(static_cast<std::uint8_t>(~length >> 8));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
               data.begin() + static_cast<std::ptrdiff_t>(offset + length));
    offset += length;
  } while (offset < data.size());
  putU32BigEndian(out, adler32(data));
  return out;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Image& image) {
  // Decides both the bytes per pixel and the colour type in the header, which must agree. An image
  // without pixels counts as opaque.
  const bool opaque = std::all_of(image.pixels.begin(), image.pixels.end(),
                                  [](std::uint32_t pixel) { return pixel >> 24 == 0xFFu; });
  const int channels = opaque ? 3 : 4;
  // Every row starts with its filter type, 0: the bytes as they are.
  std::vector<std::uint8_t> rows;
  rows.reserve(std::size_t{image.height} * (1 + std::size_t{image.width} * channels));
  for (std::uint32_t y = 0; y < image.height; ++y) {
    rows.push_back(0);
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const std::uint32_t pixel = image.pixels[std::size_t{y} * image.width + x];
      rows.push_back(static_cast<std::uint8_t>(pixel >> 16));
      rows.push_back(static_cast<std::uint8_t>(pixel >> 8));
      rows.push_back(static_cast<std::uint8_t>(pixel));
      if (!opaque) {
        rows.push_back(static_cast<std::uint8_t>(pixel >> 24));
      }
    }
  }

  std::vector<std::uint8_t> header;
  putU32BigEndian(header, image.width);
  putU32BigEndian(header, image.height);
  // Bit depth 8, colour type RGB (2) or RGBA (6), deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {8, static_cast<std::uint8_t>(opaque ? 2 : 6), 0, 0, 0});

  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", storedZlib(rows));
  putChunk(out, "IEND", {});
  return out;
}

}  // namespace rollwisp::tools
