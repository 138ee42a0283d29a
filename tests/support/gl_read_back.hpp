#pragma once
// Reads the last presented image back from the OpenGL device, for the tests that judge what it
// drew.

#include <cstdint>
#include <vector>

#include "gfx/graphics.hpp"

namespace rollwisp::gl {

struct ReadBackImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // RGBA bytes, top row first.
  std::vector<std::uint8_t> rgba;
};

// Empty (0 x 0) when the device is not this backend's or has no back buffer.
ReadBackImage readBackPresented(GraphicsDevice& device);

}  // namespace rollwisp::gl
