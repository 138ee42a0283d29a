#pragma once
// The ball: a UV sphere in left-handed coordinates (+y up) whose triangles run clockwise seen
// from outside, the Direct3D front-face default.

#include <array>
#include <cstdint>
#include <numbers>
#include <vector>

namespace rollwisp::tools {

struct MeshVertex {
  std::array<double, 3> position{};
  std::array<double, 3> normal{};
  std::array<double, 2> texCoord{};
};

struct TriangleMesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::array<std::uint32_t, 3>> faces;
};

// Driven at 120 units per second with a spin of 280 degrees per second, a ball of this radius
// rolls without slipping.
inline constexpr double ballRadius = 120.0 / (280.0 * std::numbers::pi / 180.0);

// Two half-sphere patches of `segmentsPerHalf` longitude segments, each mapping the whole texture
// (u 0 to 1 across 180 degrees of longitude, v 0 to 1 from the north pole to the south pole).
// Their seams lie on opposite sides, so the vertices' mean stays at the centre even though the
// seam columns are doubled; each pole gets one vertex per segment so the caps take the texture
// without a pinch.
TriangleMesh makeBallMesh(double radius, std::uint32_t segmentsPerHalf, std::uint32_t stacks);

}  // namespace rollwisp::tools
