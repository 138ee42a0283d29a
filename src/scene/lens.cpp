#include "scene/lens.hpp"

#include "camera/chase_camera.hpp"

namespace rollwisp {

namespace {

constexpr float lensFieldOfViewDegrees = 80.0f;
constexpr float lensNearPlane = 1.0f;

}  // namespace

void fitLensToClient(std::int32_t width, std::int32_t height) {
  // An empty client (a minimised window) has no aspect: dividing by its height would make the
  // lens infinite, so the lens it had stays.
  if (width <= 0 || height <= 0) {
    return;
  }
  const auto aspect = static_cast<float>(static_cast<double>(width) / static_cast<double>(height));
  camera.setLens(lensFieldOfViewDegrees, aspect, lensNearPlane);
}

}  // namespace rollwisp
