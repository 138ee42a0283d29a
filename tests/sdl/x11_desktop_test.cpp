#include "sdl/x11_desktop.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace rollwisp::sdl {
namespace {

TEST(X11DesktopTest, XftDpiIsTheResourcesDensityRoundedToWholeDots) {
  struct Case {
    std::string_view resources;
    std::optional<int> dpi;
  };
  const Case cases[] = {
      {"Xft.dpi:\t96\n", 96},
      {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 192},
      {"Xft.dpi: 143.6", 144},
      {"Xft.dpi:\t143.4\n", 143},
      {"Xft.dpi:\t95.5\n", 96},
      {"Xft.dpi:\t0\n", std::nullopt},
      {"Xft.dpi:\t-96\n", std::nullopt},
      {"Xft.dpi:\tabc\n", std::nullopt},
      {"Xft.dpix:\t96\n", std::nullopt},
      {"*Xft.dpi:\t96\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.resources));
    EXPECT_EQ(xftDpiIn(c.resources), c.dpi);
  }
}

}  // namespace
}  // namespace rollwisp::sdl
