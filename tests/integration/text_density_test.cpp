// The desktop's stated density for text as the SDL desktop takes it: a number within the range
// text is drawn at as it is, one outside held to the range, anything else set aside; each but
// the first with its reason.

#include "sdl/text_density.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace rollwisp::sdl {
namespace {

// A row with no dpi expects the text to be refused, which is different from a density of 0.
struct StatedText {
  const char* text;
  std::optional<std::int32_t> dpi;
  const char* note;
};

// The rows also fix the order of the steps. 47.6 rounds to 48 and draws no note, so rounding comes
// before the lower bound is judged, while 0.4, which would round to 0, still counts as positive
// and is raised to 48. 1e300 fits no 32-bit integer, so it has to be held before it is converted.
TEST(TextDensityTest, XftDpiTextIsTakenHeldOrSetAside) {
  const StatedText cases[] = {
      {"96", 96, ""},
      {"120.4", 120, ""},
      {" 144\t", 144, ""},
      {"47.6", 48, ""},
      {"480", 480, ""},
      {"0.4", 48,
       "Xft.dpi 0.4 is below 48, the lowest density text is drawn at: text is drawn at 48 dpi"},
      {"4000", 480,
       "Xft.dpi 4000 is above 480, the highest density text is drawn at: text is drawn at 480 "
       "dpi"},
      {"9999", 480,
       "Xft.dpi 9999 is above 480, the highest density text is drawn at: text is drawn at 480 "
       "dpi"},
      {"1e300", 480,
       "Xft.dpi 1e+300 is above 480, the highest density text is drawn at: text is drawn at 480 "
       "dpi"},
      {"0", std::nullopt, "Xft.dpi 0 is not a positive, finite density"},
      {"-96", std::nullopt, "Xft.dpi -96 is not a positive, finite density"},
      {"inf", std::nullopt, "Xft.dpi inf is not a positive, finite density"},
      {"nan", std::nullopt, "Xft.dpi nan is not a positive, finite density"},
      {"", std::nullopt, "Xft.dpi '' is not a number"},
      {"abc", std::nullopt, "Xft.dpi 'abc' is not a number"},
      {"96 dpi", std::nullopt, "Xft.dpi '96 dpi' is not a number"},
  };
  for (const StatedText& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    // The first argument names the source of the setting and opens each note.
    const TextDensity density = densityFromText("Xft.dpi", c.text);
    EXPECT_EQ(density.dpi, c.dpi);
    EXPECT_EQ(density.note, c.note);
  }
}

TEST(TextDensityTest, AScreensOwnDensityIsHeldToTheSameRange) {
  EXPECT_EQ(densityFromValue("the screen's density", 96.0).dpi, 96);
  EXPECT_EQ(densityFromValue("the screen's density", 96.0).note, "");
  // 3.0 appears as plain 3 in the note.
  const TextDensity tiny = densityFromValue("the screen's density", 3.0);
  EXPECT_EQ(tiny.dpi, minTextDpi);
  EXPECT_EQ(tiny.note,
            "the screen's density 3 is below 48, the lowest density text is drawn at: text is "
            "drawn at 48 dpi");
  // NaN compares false with both bounds, so holding to the range alone would not catch it.
  const TextDensity none =
      densityFromValue("the screen's density", std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(none.dpi.has_value());
  // Only the presence of a reason is checked here; the table above pins the wording.
  EXPECT_FALSE(none.note.empty());
}

}  // namespace
}  // namespace rollwisp::sdl
