#pragma once
// Splits a DirectX .x file held in memory into tokens, in its text or its binary form (32-bit
// floats); compressed files are not read. Binary lists of integers or floats come out one value
// per token, so a reader sees the same stream of values from either form. Nothing here allocates,
// and no token reaches past the data.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace rollwisp {

enum class XFormat { text, binary };

// The format named by the 16-byte header ("xof 0303txt 0032"); empty for compressed files,
// 64-bit floats, other versions and anything that is not a .x file.
std::optional<XFormat> readXHeader(std::span<const std::uint8_t> data);
inline constexpr std::size_t xHeaderSize = 16;

enum class XTokenKind {
  end,
  error,
  name,
  string,
  integer,
  number,
  guid,
  openBrace,
  closeBrace,
  // Comma or semicolon.
  separator,
  templateKeyword,
  // Any other punctuation or type keyword of template declarations.
  other,
};

struct XToken {
  XTokenKind kind = XTokenKind::end;
  // Names and strings.
  std::string_view text;
  // Integers; numbers keep theirs in number as well.
  std::uint32_t integer = 0;
  float number = 0.0f;
};

class XTokenizer {
 public:
  // body: the file after its header.
  XTokenizer(std::span<const std::uint8_t> body, XFormat format);

  XToken next();
  const XToken& peek();

  // Bytes not yet read, the token peeked at included.
  std::size_t bytesLeft() const;
  // The fewest bytes one value takes: a digit and its separator as text, 4 bytes in a binary list.
  std::size_t minValueBytes() const { return format_ == XFormat::text ? 2 : 4; }

 private:
  XToken read();
  XToken readText();
  XToken readBinary();
  XToken readListValue();
  bool take(std::size_t count, std::span<const std::uint8_t>& bytes);
  bool takeU32(std::uint32_t& value);

  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
  XFormat format_;
  // Values left in the binary list being read, and whether they are floats.
  std::uint32_t listLeft_ = 0;
  bool listOfFloats_ = false;
  std::optional<XToken> peeked_;
  std::size_t peekedFrom_ = 0;
};

}  // namespace rollwisp
