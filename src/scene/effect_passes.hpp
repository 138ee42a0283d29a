#pragma once
// Drawing with the selected technique of lightingEffect: every pass of it.

#include <cstdint>

#include "gfx/device.hpp"

namespace rollwisp {

// Runs draw in every pass of the current technique; a pass that cannot begin is skipped, the
// others still draw.
template <typename Draw>
void drawPasses(Draw draw) {
  std::uint32_t passCount = 0;
  if (failed(lightingEffect->begin(passCount, 0))) {
    return;
  }
  for (std::uint32_t pass = 0; pass < passCount; ++pass) {
    if (failed(lightingEffect->beginPass(pass))) {
      continue;
    }
    draw();
    lightingEffect->endPass();
  }
  lightingEffect->end();
}

}  // namespace rollwisp
