#pragma once
// The browser as the OpenGL graphics system sees it: the screen as its display mode, WebGL 2
// contexts on the page's canvas, and the overlay font's glyphs made at build time by the
// desktop's FreeType rasteriser (a file packed with the page), in the size nearest the one asked.

#include <optional>
#include <string>

#include "formats/font_atlas_file.hpp"
#include "gl/gl_display.hpp"

namespace rollwisp::web {

// Where the page's package puts the font glyphs in the program's file system.
inline constexpr const char* fontAtlasPath = "/rollwisp/overlay_font.atlas";

class WebGlDisplay final : public gl::GlDisplay {
 public:
  bool desktopMode(DisplayMode& mode, std::string& cause) override;
  std::unique_ptr<gl::GlWindow> createContext(WindowHandle window, std::string& cause) override;
  std::unique_ptr<gl::GlWindow> createProbeContext() override;
  std::optional<FontAtlas> fontAtlas(const std::string& faceName, std::int32_t height,
                                     std::uint32_t weight, bool italic,
                                     std::string& cause) override;

 private:
  std::optional<FontAtlasFile> fonts_;
  bool fontsRead_ = false;
  // Why fonts_ is empty once read.
  std::string fontsCause_;
};

}  // namespace rollwisp::web
