#include "sdl/x11_desktop.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "sdl/text_density.hpp"

namespace rollwisp::sdl {
namespace {

// The resources as an X display holds them, read as the window system reads them for text: the
// Xft.dpi line's value, then the density in whole dots per inch, rounded.
TEST(X11DesktopTest, XftDpiIsTheResourcesDensityRoundedToWholeDots) {
  struct Case {
    std::string_view resources;
    std::optional<std::string> setting;
    std::optional<std::int32_t> dpi;
  };
  const Case cases[] = {
      {"Xft.dpi:\t96\n", "96", 96},
      {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", "192", 192},
      {"Xft.dpi: 143.6", "143.6", 144},
      {"Xft.dpi:\t143.4\n", "143.4", 143},
      {"Xft.dpi:\t95.5\n", "95.5", 96},
      {"Xft.dpi:\t0\n", "0", std::nullopt},
      {"Xft.dpi:\t-96\n", "-96", std::nullopt},
      {"Xft.dpi:\tabc\n", "abc", std::nullopt},
      {"Xft.dpi:\n", "", std::nullopt},
      {"Xft.dpix:\t96\n", std::nullopt, std::nullopt},
      {"*Xft.dpi:\t96\n", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.resources));
    const std::optional<std::string> setting = xftDpiSettingIn(c.resources);
    EXPECT_EQ(setting, c.setting);
    if (setting) {
      EXPECT_EQ(densityFromText("Xft.dpi", *setting).dpi, c.dpi);
    }
  }
}

}  // namespace
}  // namespace rollwisp::sdl
