#pragma once
// A whole text read as a float the way std::from_chars reads it (the general format: optional
// minus, decimal digits with an optional point and exponent, or inf, infinity and nan in any
// case), correctly rounded, out of range refused. Where the standard library has no
// floating-point from_chars (Emscripten's libc++), strtof in the C locale reads it, held to the
// same syntax and range.

#include <string_view>

namespace rollwisp {

// False, value unspecified, for anything else, including a text with more after the number.
bool parseDecimalFloat(std::string_view text, float& value);

// The strtof reading alone, which parseDecimalFloat uses without from_chars; exposed so that it
// can be held against from_chars where both exist.
bool parseDecimalFloatWithStrtof(std::string_view text, float& value);

}  // namespace rollwisp
