#include "formats/decimal_float.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>

namespace rollwisp {
namespace {

// Every way of writing a number, and of not writing one, that a .x file's number run can hold.
constexpr const char* texts[] = {
    "1.5",
    "-2.25e3",
    ".5",
    "5.",
    "00012.5",
    "-.5e-1",
    "1e+5",
    "1E-5",
    "0",
    "-0",
    "3.4028235e38",
    "1.17549435e-38",
    // Subnormal: read, as from_chars reads it.
    "1e-40",
    "1.4e-45",
    // Out of range: refused.
    "1e-50",
    "7e-46",
    "1e39",
    "3.4028236e38",
    "1e400",
    "inf",
    "-Infinity",
    "INF",
    "nan",
    "NaN",
    // Not a whole number.
    "1e",
    "e5",
    "-",
    "1.2.3",
    "infinit",
    "nana",
    "1-2",
    "--1",
    "-+1",
    ".",
    "",
    // What strtof alone would read.
    "+1",
    "0x10",
    "0X1p3",
    "-0x1",
    " 1",
};

TEST(DecimalFloat, StrtofReadsAsFromCharsDoes) {
  for (const char* text : texts) {
    float expected = 0.0f;
    const char* last = text + std::strlen(text);
    const std::from_chars_result parsed = std::from_chars(text, last, expected);
    const bool expectedOk = parsed.ec == std::errc{} && parsed.ptr == last;
    float value = 0.0f;
    const bool ok = parseDecimalFloatWithStrtof(text, value);
    EXPECT_EQ(ok, expectedOk) << '"' << text << '"';
    if (ok && expectedOk) {
      EXPECT_TRUE(value == expected || (std::isnan(value) && std::isnan(expected)))
          << '"' << text << "\": " << value << " and " << expected;
      EXPECT_EQ(std::signbit(value), std::signbit(expected)) << '"' << text << '"';
    }
    float chosen = 0.0f;
    EXPECT_EQ(parseDecimalFloat(text, chosen), expectedOk) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace rollwisp
