#pragma once
// Drawing with a technique of lightingEffect: select it by name, then run every pass.

#include <cstdint>

#include "gfx/device.hpp"

namespace rollwisp {

// False when the effect has no technique of that name or refuses it.
inline bool selectTechnique(const char* name) {
  return !failed(lightingEffect->setTechnique(lightingEffect->getTechniqueByName(name)));
}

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
