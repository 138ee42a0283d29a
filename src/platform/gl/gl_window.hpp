#pragma once
// The window that the OpenGL device draws into, as the window system gives it: one GL context
// made for that window and owned by this object. It is all the device asks of the window system,
// so the device runs unchanged on any window system that can provide these operations.

#include <cstdint>
#include <utility>

namespace rollwisp::gl {

class GlWindow {
 public:
  // Releases the context (not current on any window afterwards).
  virtual ~GlWindow() = default;
  // Makes the context current on the window, for every GL call that follows; false when it
  // cannot be.
  virtual bool makeCurrent() = 0;
  // The window's default framebuffer in pixels; 0 x 0 while the window shows nothing (minimised).
  virtual std::pair<std::int32_t, std::int32_t> drawableSize() const = 0;
  // Whether swap waits for the display's vertical blank.
  virtual void setVerticalSync(bool on) = 0;
  // Shows what has been drawn into the default framebuffer.
  virtual void swap() = 0;
  // True while the context is lost (a browser took it away): GL calls do nothing until it is
  // given back. A desktop context is never lost.
  virtual bool contextLost() const { return false; }
  // How often the context has been given back after a loss; the GL names made before the last
  // loss are gone.
  virtual std::uint32_t contextGeneration() const { return 0; }
};

}  // namespace rollwisp::gl
