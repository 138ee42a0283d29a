#pragma once
// The graphics seam of a desktop without a screen: a graphics system whose one device accepts
// every call, keeps what the shell reads back and shows nothing. Its display mode is the screen
// of the window system, and a windowed back buffer of size 0 takes its window's client size.

#include <memory>

#include "gfx/graphics.hpp"
#include "null_window_system.hpp"

namespace rollwisp::null {

class NullGraphicsPlatform final : public GraphicsPlatform {
 public:
  // The window system must outlive everything made here.
  explicit NullGraphicsPlatform(NullWindowSystem& windows) : windows_(windows) {}

  std::unique_ptr<GraphicsSystem> createGraphicsSystem(std::uint32_t version) override;

 private:
  NullWindowSystem& windows_;
};

}  // namespace rollwisp::null
