#include "base/world.hpp"

namespace rollwisp {

float ballRadius = 0.0f;

}  // namespace rollwisp
