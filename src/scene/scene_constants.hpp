#pragma once
// The fixed scene: material and lights, and the floor's vertex layout. The floor's size and the
// far plane are measures of the world (base/world.hpp).

#include "base/math.hpp"

namespace rollwisp {

#pragma pack(push, 1)
struct FloorVertex {
  Vector3 position;
  float texCoord[2] = {0.0f, 0.0f};
  Vector3 normal;
};
#pragma pack(pop)
static_assert(sizeof(FloorVertex) == 32);

struct Material {
  ColorRgba ambient;
  ColorRgba diffuse;
  ColorRgba emissive;
  ColorRgba specular;
  float shininess = 0.0f;
};

struct Light {
  Vector3 dir;
  Vector3 pos;
  ColorRgba ambient;
  ColorRgba diffuse;
  ColorRgba specular;
  float spotInnerCone = 0.0f;  // radians
  float spotOuterCone = 0.0f;  // radians
  float radius = 0.0f;
};

// The effect's techniques for the ball, the floor and the lag graph.
inline constexpr char directionalTechnique[] = "PerPixelDirectionalLighting";
inline constexpr char spotTechnique[] = "PerPixelSpotLighting";
inline constexpr char lagGraphTechnique[] = "LagGraph";

extern const ColorRgba globalAmbient;
extern const Material sceneMaterial;
extern const Light spotLight;

}  // namespace rollwisp
