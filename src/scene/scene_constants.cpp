#include "scene/scene_constants.hpp"

#include "base/world.hpp"

namespace rollwisp {

const ColorRgba globalAmbient{0.0f, 0.0f, 0.0f, 1.0f};

const Material sceneMaterial{{0.2f, 0.2f, 0.2f, 1.0f},
                             {0.8f, 0.8f, 0.8f, 1.0f},
                             {0.0f, 0.0f, 0.0f, 1.0f},
                             {0.0f, 0.0f, 0.0f, 1.0f},
                             0.0f};

// The spot light hangs above the floor's centre; its reach covers the floor.
const Light spotLight{{0.0f, -1.0f, 0.0f},
                      {0.0f, floorSize * 0.5f, 0.0f},
                      {1.0f, 1.0f, 1.0f, 1.0f},
                      {1.0f, 1.0f, 1.0f, 1.0f},
                      {1.0f, 1.0f, 1.0f, 1.0f},
                      0.52359879f,
                      1.7453293f,
                      floorSize};

}  // namespace rollwisp
