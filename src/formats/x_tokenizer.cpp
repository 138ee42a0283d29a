/*
 * Cuts the body of a text or binary .x file into one common stream of tokens, so that its user
 * need not know the encoding. The header is checked separately and yields the format the tokenizer
 * is built with. Taking and peeking share one slot of lookahead, filled by the scanner for that
 * format, and both scanners advance the same position. A binary number list spans many calls, so
 * its remaining count is kept between them. Names and strings are views into the input bytes,
 * which must outlive the tokens.
 */
#include "formats/x_tokenizer.hpp"

#include <charconv>
#include <cstring>

#include "formats/decimal_float.hpp"

namespace rollwisp {

namespace {

// Binary token codes.
constexpr std::uint16_t tokenName = 1;
constexpr std::uint16_t tokenString = 2;
constexpr std::uint16_t tokenInteger = 3;
constexpr std::uint16_t tokenGuid = 5;
constexpr std::uint16_t tokenIntegerList = 6;
constexpr std::uint16_t tokenFloatList = 7;
constexpr std::uint16_t tokenOpenBrace = 10;
constexpr std::uint16_t tokenCloseBrace = 11;
constexpr std::uint16_t tokenFirstPunctuation = 12;  // ( ) [ ] < > .
constexpr std::uint16_t tokenLastPunctuation = 18;
constexpr std::uint16_t tokenComma = 19;
constexpr std::uint16_t tokenSemicolon = 20;
constexpr std::uint16_t tokenTemplate = 31;
constexpr std::uint16_t tokenFirstType = 40;  // WORD, DWORD, ... array
constexpr std::uint16_t tokenLastType = 52;

constexpr std::size_t guidBytes = 16;
// "<" and ">" around 36 characters.
constexpr std::size_t guidTextMax = 40;

// Every control code counts as blank, the zero byte included.
bool isSpace(std::uint8_t c) {
  return c <= ' ';
}

bool isDigit(std::uint8_t c) {
  return c >= '0' && c <= '9';
}

bool isLetter(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Letters are let in for exponents, and so that a run like 1.5abc is judged whole instead of being
// split into a number and a name.
bool isNumberPart(std::uint8_t c) {
  return isDigit(c) || isLetter(c) || c == '.' || c == '+' || c == '-';
}

bool isNamePart(std::uint8_t c) {
  return isDigit(c) || isLetter(c) || c == '-';
}

XToken token(XTokenKind kind) {
  XToken result;
  result.kind = kind;
  return result;
}

// A whole run of digits is an integer; anything else that parses completely is a number.
XToken numberToken(std::string_view run) {
  XToken result;
  std::uint32_t integer = 0;
  const char* first = run.data();
  const char* last = run.data() + run.size();
  // "12" becomes integer 12 and also number 12.0, so it can stand where a float is expected. "-5"
  // and "4294967296" do not fit an unsigned 32-bit integer and go on to the float parser.
  const auto whole = std::from_chars(first, last, integer);
  if (whole.ec == std::errc{} && whole.ptr == last) {
    result.kind = XTokenKind::integer;
    result.integer = integer;
    result.number = static_cast<float>(integer);
    return result;
  }
  if (*first == '+') {
    ++first;
  }
  if (first == last ||
      !parseDecimalFloat({first, static_cast<std::size_t>(last - first)}, result.number)) {
    return token(XTokenKind::error);
  }
  result.kind = XTokenKind::number;
  return result;
}

}  // namespace

// Four fields of four characters each: signature, version, encoding and float width. An encoding
// other than plain text or binary reaches the last return and is refused.
std::optional<XFormat> readXHeader(std::span<const std::uint8_t> data) {
  if (data.size() < xHeaderSize) {
    return std::nullopt;
  }
  const std::string_view header(reinterpret_cast<const char*>(data.data()), xHeaderSize);
  if (header.substr(0, 4) != "xof " ||
      (header.substr(4, 4) != "0303" && header.substr(4, 4) != "0302") ||
      header.substr(12, 4) != "0032") {
    return std::nullopt;
  }
  if (header.substr(8, 4) == "txt ") {
    return XFormat::text;
  }
  if (header.substr(8, 4) == "bin ") {
    return XFormat::binary;
  }
  return std::nullopt;
}

XTokenizer::XTokenizer(std::span<const std::uint8_t> body, XFormat format)
    : data_(body), format_(format) {}

// A peeked token is handed out first, since position_ already stands behind it.
XToken XTokenizer::next() {
  if (peeked_) {
    XToken result = *peeked_;
    peeked_.reset();
    return result;
  }
  return read();
}

// Repeated calls give the same token. The reference holds only until next() empties the slot.
const XToken& XTokenizer::peek() {
  if (!peeked_) {
    peekedFrom_ = position_;
    peeked_ = read();
  }
  return *peeked_;
}

std::size_t XTokenizer::bytesLeft() const {
  // A token that was only peeked at still counts as unread, so looking ahead does not shrink the
  // bound that counts are checked against.
  return data_.size() - (peeked_ ? peekedFrom_ : position_);
}

XToken XTokenizer::read() {
  return format_ == XFormat::text ? readText() : readBinary();
}

bool XTokenizer::take(std::size_t count, std::span<const std::uint8_t>& bytes) {
  // position_ never passes the size, so the subtraction cannot wrap, whereas position_ + count
  // might. On failure nothing is consumed.
  if (count > data_.size() - position_) {
    return false;
  }
  bytes = data_.subspan(position_, count);
  position_ += count;
  return true;
}

bool XTokenizer::takeU32(std::uint32_t& value) {
  std::span<const std::uint8_t> bytes;
  if (!take(sizeof value, bytes)) {
    return false;
  }
  // Built byte by byte, so the host's byte order does not matter: 01 02 00 00 gives 513. The casts
  // keep the top byte from being shifted into the sign bit of an int.
  value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
          static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return true;
}

XToken XTokenizer::readText() {
  // Gives -1 past the end, which no byte value equals, so the scans below need no separate bounds
  // check.
  const auto at = [this](std::size_t offset) -> int {
    return position_ + offset < data_.size() ? data_[position_ + offset] : -1;
  };
  const auto textFrom = [this](std::size_t start) {
    return std::string_view(reinterpret_cast<const char*>(data_.data()) + start, position_ - start);
  };
  // Blanks and comments ("//" or "#" to the end of the line).
  for (;;) {
    while (at(0) >= 0 && isSpace(static_cast<std::uint8_t>(at(0)))) {
      ++position_;
    }
    if (at(0) == '#' || (at(0) == '/' && at(1) == '/')) {
      while (at(0) >= 0 && at(0) != '\n') {
        ++position_;
      }
      // More blanks or another comment may follow; the newline itself is taken as a blank on the
      // next round.
      continue;
    }
    break;
  }
  if (at(0) < 0) {
    return token(XTokenKind::end);
  }
  const auto c = static_cast<std::uint8_t>(at(0));
  const std::size_t start = position_;
  const auto digitAt = [&at](std::size_t offset) {
    return at(offset) >= 0 && isDigit(static_cast<std::uint8_t>(at(offset)));
  };
  // "..." in a template declaration is punctuation, ".5" and "-.5" are numbers.
  const bool startsNumber =
      isDigit(c) || (c == '.' && digitAt(1)) ||
      ((c == '-' || c == '+') && (digitAt(1) || (at(1) == '.' && digitAt(2))));
  if (startsNumber) {
    // The first character may be a sign or a point, already judged above, so it is taken untested.
    ++position_;
    while (at(0) >= 0 && isNumberPart(static_cast<std::uint8_t>(at(0)))) {
      ++position_;
    }
    return numberToken(textFrom(start));
  }
  if (isLetter(c)) {
    while (at(0) >= 0 && isNamePart(static_cast<std::uint8_t>(at(0)))) {
      ++position_;
    }
    XToken result = token(XTokenKind::name);
    result.text = textFrom(start);
    // Compared only once the whole name is cut, so "templates" stays a plain name. Case matters.
    if (result.text == "template") {
      result.kind = XTokenKind::templateKeyword;
    }
    return result;
  }
  // The character is consumed before the switch, so strings and GUIDs go on from just behind their
  // opening mark.
  ++position_;
  switch (c) {
    case '{':
      return token(XTokenKind::openBrace);
    case '}':
      return token(XTokenKind::closeBrace);
    case ',':
    case ';':
      return token(XTokenKind::separator);
    case '"': {
      // There are no escapes, and a string may run over several lines.
      while (at(0) >= 0 && at(0) != '"') {
        ++position_;
      }
      if (at(0) < 0) {
        return token(XTokenKind::error);
      }
      XToken result = token(XTokenKind::string);
      // The view must be made before the closing quote is stepped over, or it would include it.
      result.text = textFrom(start + 1);
      ++position_;
      return result;
    }
    case '<':
      // The length bound keeps a stray "<" from swallowing the rest of the file. What stands
      // between the marks is not checked.
      while (at(0) >= 0 && at(0) != '>' && position_ - start < guidTextMax) {
        ++position_;
      }
      if (at(0) != '>') {
        return token(XTokenKind::error);
      }
      ++position_;
      return token(XTokenKind::guid);
    case '(':
    case ')':
    case '[':
    case ']':
    case '.':
      return token(XTokenKind::other);
    default:
      return token(XTokenKind::error);
  }
}

// Called only while listLeft_ is above zero.
XToken XTokenizer::readListValue() {
  std::uint32_t bits = 0;
  if (!takeU32(bits)) {
    return token(XTokenKind::error);
  }
  --listLeft_;
  XToken result;
  if (listOfFloats_) {
    result.kind = XTokenKind::number;
    // Copies the bit pattern unchanged: 0x3F800000 becomes 1.0.
    std::memcpy(&result.number, &bits, sizeof bits);
  } else {
    result.kind = XTokenKind::integer;
    result.integer = bits;
    result.number = static_cast<float>(bits);
  }
  return result;
}

XToken XTokenizer::readBinary() {
  for (;;) {
    // Inside a list the bytes are bare values without token codes, so this must come before a code
    // is read.
    if (listLeft_ > 0) {
      return readListValue();
    }
    if (position_ == data_.size()) {
      return token(XTokenKind::end);
    }
    std::span<const std::uint8_t> bytes;
    // A single byte left over is an error, not the end.
    if (!take(2, bytes)) {
      return token(XTokenKind::error);
    }
    const auto code = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    std::uint32_t count = 0;
    switch (code) {
      case tokenName:
      case tokenString: {
        // The length is checked against the bytes left before a view is made of them.
        if (!takeU32(count) || !take(count, bytes)) {
          return token(XTokenKind::error);
        }
        XToken result = token(code == tokenName ? XTokenKind::name : XTokenKind::string);
        result.text = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (code == tokenString) {
          // The terminator is a comma or semicolon code, written as a word or as a double word;
          // no token code is 0, so a zero word after it is its upper half.
          std::span<const std::uint8_t> terminator;
          if (!take(2, terminator) || terminator[1] != 0 ||
              (terminator[0] != tokenComma && terminator[0] != tokenSemicolon)) {
            return token(XTokenKind::error);
          }
          // The size test comes first because a string may be the last thing in the data.
          if (data_.size() - position_ >= 2 && data_[position_] == 0 && data_[position_ + 1] == 0) {
            position_ += 2;
          }
        }
        return result;
      }
      case tokenInteger: {
        XToken result = token(XTokenKind::integer);
        if (!takeU32(result.integer)) {
          return token(XTokenKind::error);
        }
        result.number = static_cast<float>(result.integer);
        return result;
      }
      case tokenGuid:
        return take(guidBytes, bytes) ? token(XTokenKind::guid) : token(XTokenKind::error);
      case tokenIntegerList:
      case tokenFloatList:
        // The whole list must be there before any of it is read.
        if (!takeU32(count) || count > (data_.size() - position_) / 4) {
          return token(XTokenKind::error);
        }
        // From here each call hands out one value. An empty list yields no token: the loop just
        // goes on to the next code.
        listLeft_ = count;
        listOfFloats_ = code == tokenFloatList;
        continue;
      case tokenOpenBrace:
        return token(XTokenKind::openBrace);
      case tokenCloseBrace:
        return token(XTokenKind::closeBrace);
      case tokenComma:
      case tokenSemicolon:
        return token(XTokenKind::separator);
      case tokenTemplate:
        return token(XTokenKind::templateKeyword);
      default:
        // These codes are known but carry nothing a caller needs, so they get a kind of their own
        // that can be skipped, as inside templates. A code outside both ranges is an error.
        if ((code >= tokenFirstPunctuation && code <= tokenLastPunctuation) ||
            (code >= tokenFirstType && code <= tokenLastType)) {
          return token(XTokenKind::other);
        }
        return token(XTokenKind::error);
    }
  }
}

}  // namespace rollwisp
