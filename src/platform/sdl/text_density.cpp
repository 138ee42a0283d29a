#include "text_density.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rollwisp::sdl {

namespace {

// The value as the desktop wrote it, for the note: a number's shortest form.
std::string shown(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

}  // namespace

TextDensity densityFromValue(std::string_view source, double dpi) {
  TextDensity density;
  if (!std::isfinite(dpi) || !(dpi > 0.0)) {
    density.note = std::string(source) + " " + shown(dpi) + " is not a positive, finite density";
    return density;
  }
  // Whole dots per inch, as the font height is computed from them.
  const double rounded = std::round(dpi);
  const double held = std::clamp(rounded, double{minTextDpi}, double{maxTextDpi});
  density.dpi = static_cast<std::int32_t>(held);
  if (held != rounded) {
    const bool low = rounded < held;
    density.note = std::string(source) + " " + shown(dpi) + " is " + (low ? "below " : "above ") +
                   std::to_string(*density.dpi) + ", the " + (low ? "lowest" : "highest") +
                   " density text is drawn at: text is drawn at " + std::to_string(*density.dpi) +
                   " dpi";
  }
  return density;
}

TextDensity densityFromText(std::string_view source, std::string_view text) {
  const std::string value(text);
  const char* first = value.c_str();
  char* end = nullptr;
  const double dpi = std::strtod(first, &end);
  // Blanks around the number are the resource file's; anything else makes it no number.
  while (end != nullptr && (*end == ' ' || *end == '\t' || *end == '\r')) {
    ++end;
  }
  if (end == first || end == nullptr || *end != '\0') {
    TextDensity density;
    density.note = std::string(source) + " '" + value + "' is not a number";
    return density;
  }
  return densityFromValue(source, dpi);
}

}  // namespace rollwisp::sdl
