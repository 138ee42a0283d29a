#pragma once
// The density the desktop states for text, taken with care: it is a setting anyone can write
// (Xft.dpi is any text in the X resources), and a font drawn at 0 or at thousands of dots per
// inch is unreadable or cannot be made at all. A stated density that is not a positive number is
// set aside for the next source; one outside the range text is drawn at is held to that range.
// Either way the reason goes to standard error, as the picture alone would not tell why.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rollwisp::sdl {

inline constexpr std::int32_t minTextDpi = 48;
inline constexpr std::int32_t maxTextDpi = 480;

struct TextDensity {
  // Empty when the setting is not a positive number.
  std::optional<std::int32_t> dpi;
  // Why the setting was set aside, or that it was held to the range and at what; empty when it
  // was taken as it is.
  std::string note;
};

// A density stated as text, as X resources hold it ("96", "120.5"); source names the setting
// in the note ("Xft.dpi").
TextDensity densityFromText(std::string_view source, std::string_view text);
// A density stated as a number (the screen's own, or a scale times 96).
TextDensity densityFromValue(std::string_view source, double dpi);

}  // namespace rollwisp::sdl
