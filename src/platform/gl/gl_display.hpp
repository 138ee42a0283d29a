#pragma once
// What the OpenGL graphics system asks of the window system: the desktop's display mode, GL
// contexts (OpenGL 3.3 core or its kind) for windows, and the glyphs of its fonts.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "formats/font_atlas.hpp"
#include "gfx/graphics.hpp"
#include "gl_window.hpp"

namespace rollwisp::gl {

class GlDisplay {
 public:
  virtual ~GlDisplay() = default;
  // Each failure that ends start-up says why in cause, for standard error.
  //
  // Fills the width, height and refresh rate of the desktop; false when they cannot be read.
  virtual bool desktopMode(DisplayMode& mode, std::string& cause) = 0;
  // A context for the window, not yet current; null when none can be made for it.
  virtual std::unique_ptr<GlWindow> createContext(WindowHandle window, std::string& cause) = 0;
  // A context on a hidden window of its own, to ask the driver before the device's window is
  // known; null when none can be made.
  virtual std::unique_ptr<GlWindow> createProbeContext() = 0;
  // The glyphs of a font face at a size (height and weight as Windows reads them); empty when the
  // face cannot be had. The desktop rasterises them; the browser has those made at build time.
  virtual std::optional<FontAtlas> fontAtlas(const std::string& faceName, std::int32_t height,
                                             std::uint32_t weight, bool italic,
                                             std::string& cause) = 0;
};

}  // namespace rollwisp::gl
