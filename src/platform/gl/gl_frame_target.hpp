#pragma once
// What the device's resources need of the frame they draw into: whether drawing reaches it, and
// its size. The device keeps one; meshes and fonts hold it rather than the device.

#include <cstdint>
#include <utility>

#include "gl_render_targets.hpp"
#include "gl_window.hpp"

namespace rollwisp::gl {

class GlFrameTarget {
 public:
  GlFrameTarget(const GlWindow& window, const GlRenderTargets& targets)
      : window_(window), targets_(targets) {}

  // True while drawing reaches the back buffer: the window has a drawable and the buffers exist.
  bool drawable() const {
    const auto [width, height] = window_.drawableSize();
    return targets_.valid() && width > 0 && height > 0;
  }
  // The back buffer's size in pixels.
  std::pair<std::int32_t, std::int32_t> size() const {
    return {targets_.width(), targets_.height()};
  }

 private:
  const GlWindow& window_;
  const GlRenderTargets& targets_;
};

}  // namespace rollwisp::gl
