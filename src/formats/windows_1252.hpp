#pragma once
// The characters of Windows-1252, the code page of the program's text (DrawTextA takes it): ASCII,
// then typographic marks at 0x80-0x9F (0x96 is the en dash) and Latin-1 from 0xA0.

#include <cstdint>

namespace rollwisp {

// The Unicode code point of a byte, or 0 for a control code and the five unassigned bytes.
char32_t unicodeOfWindows1252(std::uint8_t byte);

}  // namespace rollwisp
