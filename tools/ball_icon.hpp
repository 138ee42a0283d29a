#pragma once
// The program's icon: the ball drawn the way the program draws it, its colour map on a sphere lit
// per pixel from the upper left, on a transparent background.

#include <array>
#include <cstdint>

#include "image.hpp"

namespace rollwisp::tools {

// The sides the icon is made and installed at.
inline constexpr std::array<std::uint32_t, 3> iconSizes{48, 64, 128};

// A square icon of the given side; edges smoothed by 4 x 4 samples per pixel.
Image makeBallIcon(std::uint32_t size);

}  // namespace rollwisp::tools
