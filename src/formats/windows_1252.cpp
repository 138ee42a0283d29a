#include "formats/windows_1252.hpp"

namespace rollwisp {

namespace {

// 0x80 to 0x9F; 0 where the code page assigns nothing.
constexpr char32_t upperControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

char32_t unicodeOfWindows1252(std::uint8_t byte) {
  if (byte < 0x20 || byte == 0x7F) {
    return 0;
  }
  if (byte >= 0x80 && byte < 0xA0) {
    return upperControls[byte - 0x80];
  }
  // ASCII and Latin-1 keep their values.
  return byte;
}

}  // namespace rollwisp
