/*
 * Turns a set of rasterised glyph atlases into one block of bytes, reads such a block back, and
 * picks the atlas that best suits a requested size. Writing appends each field to a growing
 * buffer; reading takes the same fields in the same order through a cursor that checks bounds, so
 * the two sides must change together. A block is accepted whole or not at all: a bad field, a
 * missing byte or a leftover one yields no result. The atlas picked is a pointer into the set it
 * was chosen from, which must outlive it.
 */
#include "formats/font_atlas_file.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace rollwisp {

namespace {

constexpr char magic[4] = {'R', 'W', 'F', 'A'};
constexpr std::uint32_t version = 1;
// Far beyond any font the program asks for; keeps every product below within 32 bits.
constexpr std::int32_t maxAtlasSide = 8192;
constexpr std::int32_t maxMetric = 4096;
constexpr std::uint32_t maxFaceNameBytes = 256;
constexpr std::uint32_t maxAtlases = 64;
constexpr std::size_t glyphFields = 7;
// The fewest bytes an atlas takes: its eight header fields, its glyphs and one coverage byte.
constexpr std::size_t minAtlasBytes = 8 * 4 + 256 * glyphFields * 4 + 1;

class Writer {
 public:
  // Shifts put the lowest byte first whatever the byte order of the machine: 300 is appended as
  // 44, 1, 0, 0.
  void u32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
  }
  void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
  void raw(const void* data, std::size_t size) {
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), first, first + size);
  }
  // Hands the buffer over without a copy, so this is the last call to make on a writer.
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Every read checks what is left first; after a failed one, all further reads fail too.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

  bool u32(std::uint32_t& value) {
    if (!take(4)) {
      return false;
    }
    value = 0;
    for (int i = 0; i < 4; ++i) {
      // take has already moved at_ past the four bytes, hence the - 4. Bytes 44, 1, 0, 0 give 44 +
      // (1 << 8) = 300.
      value |= static_cast<std::uint32_t>(data_[at_ - 4 + static_cast<std::size_t>(i)]) << (8 * i);
    }
    return true;
  }
  bool i32(std::int32_t& value) {
    std::uint32_t bits = 0;
    if (!u32(bits)) {
      return false;
    }
    value = static_cast<std::int32_t>(bits);
    return true;
  }
  // A signed value within [-limit, limit].
  bool bounded(std::int32_t& value, std::int32_t limit) {
    return i32(value) && value >= -limit && value <= limit;
  }
  // An empty span means a failed read or a size of zero; ok() tells the two apart. The span points
  // into the reader's data and copies nothing.
  std::span<const std::uint8_t> bytes(std::size_t size) {
    if (!take(size)) {
      return {};
    }
    return data_.subspan(at_ - size, size);
  }
  bool atEnd() const { return ok_ && at_ == data_.size(); }
  std::size_t left() const { return ok_ ? data_.size() - at_ : 0; }
  bool ok() const { return ok_; }

 private:
  bool take(std::size_t size) {
    // at_ never passes the end, so the subtraction cannot wrap, while at_ + size could for a huge
    // size. Once false, ok_ stays false, which lets callers chain reads and check once.
    ok_ = ok_ && size <= data_.size() - at_;
    if (ok_) {
      at_ += size;
    }
    return ok_;
  }

  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

bool insideAtlas(const GlyphInfo& glyph, const FontAtlas& atlas) {
  // readAtlas has already bounded each field to 8192, so the sums reach 16384 at most. An empty
  // glyph may sit on the far edge: x 512 with width 0 fits an atlas 512 wide.
  return glyph.width >= 0 && glyph.height >= 0 && glyph.atlasX >= 0 && glyph.atlasY >= 0 &&
         glyph.atlasX + glyph.width <= atlas.width && glyph.atlasY + glyph.height <= atlas.height;
}

bool readAtlas(Reader& reader, SizedFontAtlas& sized) {
  std::uint32_t italic = 0;
  FontAtlas& atlas = sized.atlas;
  // The reads run left to right and stop at the first failure, so their order here is the order of
  // the fields in the file. bounded admits negative values, which is why width and height are also
  // tested against zero.
  if (!reader.bounded(sized.requestedHeight, maxMetric) || !reader.u32(sized.weight) ||
      !reader.u32(italic) || italic > 1 || !reader.bounded(atlas.width, maxAtlasSide) ||
      !reader.bounded(atlas.height, maxAtlasSide) || atlas.width <= 0 || atlas.height <= 0 ||
      !reader.bounded(atlas.ascent, maxMetric) || !reader.bounded(atlas.lineHeight, maxMetric) ||
      !reader.bounded(atlas.averageCharWidth, maxMetric)) {
    return false;
  }
  sized.italic = italic == 1;
  for (GlyphInfo& glyph : atlas.glyphs) {
    std::int32_t* fields[glyphFields] = {&glyph.atlasX, &glyph.atlasY, &glyph.width,  &glyph.height,
                                         &glyph.left,   &glyph.top,    &glyph.advance};
    for (std::int32_t* field : fields) {
      if (!reader.bounded(*field, maxAtlasSide)) {
        return false;
      }
    }
    if (!insideAtlas(glyph, atlas)) {
      return false;
    }
  }
  // At most 8192 x 8192 = 67108864 bytes; bytes() confirms that many are left before the copy
  // below allocates anything.
  const std::size_t coverageBytes = static_cast<std::size_t>(atlas.width) * atlas.height;
  const std::span<const std::uint8_t> coverage = reader.bytes(coverageBytes);
  if (!reader.ok()) {
    return false;
  }
  atlas.coverage.assign(coverage.begin(), coverage.end());
  return true;
}

bool sameFace(const std::string& a, const std::string& b) {
  // Compared byte by byte. The casts are needed because tolower is undefined for negative values,
  // which a plain char above 127 may have.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::vector<std::uint8_t> writeFontAtlasFile(const FontAtlasFile& file) {
  Writer writer;
  writer.raw(magic, sizeof(magic));
  writer.u32(version);
  writer.u32(static_cast<std::uint32_t>(file.faceName.size()));
  writer.raw(file.faceName.data(), file.faceName.size());
  writer.u32(static_cast<std::uint32_t>(file.atlases.size()));
  for (const SizedFontAtlas& sized : file.atlases) {
    const FontAtlas& atlas = sized.atlas;
    writer.i32(sized.requestedHeight);
    writer.u32(sized.weight);
    writer.u32(sized.italic ? 1 : 0);
    for (std::int32_t value :
         {atlas.width, atlas.height, atlas.ascent, atlas.lineHeight, atlas.averageCharWidth}) {
      writer.i32(value);
    }
    for (const GlyphInfo& glyph : atlas.glyphs) {
      for (std::int32_t value : {glyph.atlasX, glyph.atlasY, glyph.width, glyph.height, glyph.left,
                                 glyph.top, glyph.advance}) {
        writer.i32(value);
      }
    }
    // No length is stored: the reader works it out as width x height, so coverage must hold
    // exactly that many bytes.
    writer.raw(atlas.coverage.data(), atlas.coverage.size());
  }
  return writer.take();
}

std::optional<FontAtlasFile> readFontAtlasFile(std::span<const std::uint8_t> data) {
  Reader reader(data);
  const std::span<const std::uint8_t> head = reader.bytes(sizeof(magic));
  std::uint32_t fileVersion = 0;
  std::uint32_t nameBytes = 0;
  if (!reader.ok() || std::memcmp(head.data(), magic, sizeof(magic)) != 0 ||
      !reader.u32(fileVersion) || fileVersion != version || !reader.u32(nameBytes) ||
      nameBytes > maxFaceNameBytes) {
    return std::nullopt;
  }
  FontAtlasFile file;
  // Not checked on its own: if the name is cut short, the read of the count below fails too.
  const std::span<const std::uint8_t> name = reader.bytes(nameBytes);
  std::uint32_t count = 0;
  // Each atlas holds its glyphs whether the file has their bytes or not: the count is checked
  // against what is left before any is made.
  if (!reader.u32(count) || count == 0 || count > maxAtlases ||
      count > reader.left() / minAtlasBytes) {
    return std::nullopt;
  }
  file.faceName.assign(name.begin(), name.end());
  // Bounded by the check above: an atlas takes at least 32 + 7168 + 1 = 7201 bytes, so 20000 bytes
  // left allow no more than two.
  file.atlases.resize(count);
  for (SizedFontAtlas& sized : file.atlases) {
    if (!readAtlas(reader, sized)) {
      return std::nullopt;
    }
  }
  if (!reader.atEnd()) {
    return std::nullopt;
  }
  return file;
}

const SizedFontAtlas* closestFontAtlas(const FontAtlasFile& file, const std::string& faceName,
                                       std::int32_t height, std::uint32_t weight, bool italic) {
  if (!sameFace(file.faceName, faceName)) {
    return nullptr;
  }
  const SizedFontAtlas* closest = nullptr;
  std::int64_t closestDistance = 0;
  for (const SizedFontAtlas& sized : file.atlases) {
    if (sized.weight != weight || sized.italic != italic) {
      continue;
    }
    // Taken in 64 bits, as the difference of two 32-bit heights can overflow 32.
    const std::int64_t distance = std::llabs(std::int64_t{sized.requestedHeight} - height);
    // Size is compared without its sign: asked for -14 with -12 and -16 on file, both are 2 away
    // and -12 wins, in whichever order they are stored.
    const bool smallerOfTwo =
        closest != nullptr && distance == closestDistance &&
        std::llabs(sized.requestedHeight) < std::llabs(closest->requestedHeight);
    if (closest == nullptr || distance < closestDistance || smallerOfTwo) {
      closest = &sized;
      closestDistance = distance;
    }
  }
  return closest;
}

}  // namespace rollwisp
