/*
 * Builds the sphere's vertices and triangles from two half-turn patches that start on opposite
 * sides. Both are appended to one mesh, so each patch offsets its indices by the vertices already
 * there. At least one segment and two stacks are needed, so that there is a ring between the
 * poles.
 */
#include "ball_mesh.hpp"

#include <cmath>

namespace rollwisp::tools {

namespace {

constexpr double pi = std::numbers::pi;

MeshVertex sphereVertex(double radius, double polar, double azimuth, double u, double v) {
  // Azimuth grows towards the viewer's right when seen from outside, so u does too.
  const std::array<double, 3> normal{std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                     std::sin(polar) * std::sin(azimuth)};
  return {{normal[0] * radius, normal[1] * radius, normal[2] * radius}, normal, {u, v}};
}

// Vertices go in as north pole, rings from top to bottom, then south pole, and the index lambdas
// below depend on that order. With 16 segments and 16 stacks a patch has 16 + 15 * 17 + 16 = 287
// vertices and 480 triangles.
void addPatch(TriangleMesh& mesh, double radius, std::uint32_t segments, std::uint32_t stacks,
              double firstAzimuth) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  // One column more than segments, because the patch's last edge needs its own vertices with u =
  // 1.
  const std::uint32_t columns = segments + 1;
  const std::uint32_t rings = stacks - 1;
  const double segmentAngle = pi / segments;

  for (std::uint32_t k = 0; k < segments; ++k) {
    // A pole vertex takes the middle of its segment: with 16 segments the first has u = 0.5 / 16 =
    // 0.03125.
    const double u = (k + 0.5) / segments;
    mesh.vertices.push_back(
        sphereVertex(radius, 0.0, firstAzimuth + (k + 0.5) * segmentAngle, u, 0.0));
  }
  for (std::uint32_t ring = 1; ring <= rings; ++ring) {
    for (std::uint32_t column = 0; column < columns; ++column) {
      mesh.vertices.push_back(
          sphereVertex(radius, ring * pi / stacks, firstAzimuth + column * segmentAngle,
                       static_cast<double>(column) / segments, static_cast<double>(ring) / stacks));
    }
  }
  for (std::uint32_t k = 0; k < segments; ++k) {
    const double u = (k + 0.5) / segments;
    mesh.vertices.push_back(
        sphereVertex(radius, pi, firstAzimuth + (k + 0.5) * segmentAngle, u, 1.0));
  }

  const auto northPole = [&](std::uint32_t k) { return base + k; };
  const auto ringVertex = [&](std::uint32_t ring, std::uint32_t column) {
    return base + segments + (ring - 1) * columns + column;
  };
  const auto southPole = [&](std::uint32_t k) { return base + segments + rings * columns + k; };

  for (std::uint32_t k = 0; k < segments; ++k) {
    mesh.faces.push_back({northPole(k), ringVertex(1, k + 1), ringVertex(1, k)});
  }
  // Joins each ring to the one below, so a single ring leaves just the two caps.
  for (std::uint32_t ring = 1; ring < rings; ++ring) {
    for (std::uint32_t k = 0; k < segments; ++k) {
      const std::uint32_t topLeft = ringVertex(ring, k);
      const std::uint32_t topRight = ringVertex(ring, k + 1);
      const std::uint32_t bottomLeft = ringVertex(ring + 1, k);
      const std::uint32_t bottomRight = ringVertex(ring + 1, k + 1);
      mesh.faces.push_back({topLeft, topRight, bottomRight});
      mesh.faces.push_back({topLeft, bottomRight, bottomLeft});
    }
  }
  for (std::uint32_t k = 0; k < segments; ++k) {
    mesh.faces.push_back({ringVertex(rings, k), ringVertex(rings, k + 1), southPole(k)});
  }
}

}  // namespace

TriangleMesh makeBallMesh(double radius, std::uint32_t segmentsPerHalf, std::uint32_t stacks) {
  TriangleMesh mesh;
  addPatch(mesh, radius, segmentsPerHalf, stacks, 0.0);
  addPatch(mesh, radius, segmentsPerHalf, stacks, pi);
  return mesh;
}

}  // namespace rollwisp::tools
