#pragma once
// What the OpenGL graphics system asks of the window system: the desktop's display mode and GL
// contexts (OpenGL 3.3 core or its kind) for windows.

#include <memory>

#include "gfx/graphics.hpp"
#include "gl_window.hpp"

namespace rollwisp::gl {

class GlDisplay {
 public:
  virtual ~GlDisplay() = default;
  // Fills the width, height and refresh rate of the desktop; false when they cannot be read.
  virtual bool desktopMode(DisplayMode& mode) = 0;
  // A context for the window, not yet current; null when none can be made for it.
  virtual std::unique_ptr<GlWindow> createContext(WindowHandle window) = 0;
  // A context on a hidden window of its own, to ask the driver before the device's window is
  // known; null when none can be made.
  virtual std::unique_ptr<GlWindow> createProbeContext() = 0;
};

}  // namespace rollwisp::gl
