// The Windows-1252 code page of the font: ASCII and Latin-1 as they are, the marks at 0x80-0x9F
// by their Unicode code points, nothing for controls and the five unassigned bytes.

#include "formats/windows_1252.hpp"

#include <gtest/gtest.h>

namespace rollwisp {
namespace {

TEST(Windows1252Test, BytesMapToTheirCharacters) {
  struct Case {
    std::uint8_t byte;
    char32_t character;
  };
  const Case cases[] = {
      {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},      {0x96, U'\u2013'}, {0x97, U'\u2014'},
      {0x80, U'\u20AC'}, {0x85, U'\u2026'}, {0x9F, U'\u0178'}, {0xA0, U'\u00A0'}, {0xE9, U'\u00E9'},
      {0xFF, U'\u00FF'}, {0x00, 0},         {0x0A, 0},         {0x1F, 0},         {0x7F, 0},
      {0x81, 0},         {0x8D, 0},         {0x8F, 0},         {0x90, 0},         {0x9D, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unicodeOfWindows1252(c.byte), c.character) << std::hex << int{c.byte};
  }
}

}  // namespace
}  // namespace rollwisp
