#pragma once
// Conversion of the portable presentation parameters to D3DPRESENT_PARAMETERS and back; Direct3D
// fills in fields such as a zero back-buffer size, and the caller sees what it chose.

#include <d3d9.h>

#include "gfx/graphics.hpp"

namespace rollwisp::win32_d3d9 {

D3DPRESENT_PARAMETERS toD3d(const PresentParameters& parameters);
PresentParameters fromD3d(const D3DPRESENT_PARAMETERS& parameters);

}  // namespace rollwisp::win32_d3d9
