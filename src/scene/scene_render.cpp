#include "scene/scene_render.hpp"

#include <cstdint>

#include "camera/chase_camera.hpp"
#include "gfx/device.hpp"
#include "motion/rolling_body.hpp"
#include "scene/content.hpp"
#include "scene/effect_passes.hpp"
#include "scene/lag_graph.hpp"
#include "scene/overlay.hpp"
#include "scene/scene_constants.hpp"
#include "scene/view_options.hpp"

namespace rollwisp {

namespace {

constexpr std::uint32_t vectorBytes = sizeof(Vector3);
constexpr std::uint32_t colorBytes = sizeof(ColorRgba);
static_assert(vectorBytes == 12 && colorBytes == 16);

constexpr std::uint32_t clearColor = 0;  // black, alpha 0
constexpr float clearDepth = 1.0f;
constexpr std::uint32_t clearStencil = 0;
constexpr std::uint32_t floorPrimitives = 2;

void setVector(const char* name, const Vector3& value) {
  lightingEffect->setValue(name, &value, vectorBytes);
}

void setColor(const char* name, const ColorRgba& value) {
  lightingEffect->setValue(name, &value, colorBytes);
}

void setMaterial() {
  setColor("material.ambient", sceneMaterial.ambient);
  setColor("material.diffuse", sceneMaterial.diffuse);
  setColor("material.emissive", sceneMaterial.emissive);
  setColor("material.specular", sceneMaterial.specular);
  lightingEffect->setFloat("material.shininess", sceneMaterial.shininess);
}

void setLightColors() {
  setColor("light.ambient", spotLight.ambient);
  setColor("light.diffuse", spotLight.diffuse);
  setColor("light.specular", spotLight.specular);
}

}  // namespace

void drawBall() {
  Matrix4 worldView;
  matrixMultiply(worldView, ball.world, camera.view);
  Matrix4 worldViewProjection;
  matrixMultiply(worldViewProjection, worldView, camera.projection);

  // The ball's world is a rotation and a translation, so it transforms normals as it is.
  lightingEffect->setMatrix("worldMatrix", ball.world);
  lightingEffect->setMatrix("worldInverseTransposeMatrix", ball.world);
  lightingEffect->setMatrix("worldViewProjectionMatrix", worldViewProjection);
  setVector("cameraPos", camera.eye);
  setColor("globalAmbient", globalAmbient);
  // The light shines along the view, so the side the camera sees is lit.
  setVector("light.dir", camera.viewDir);
  setLightColors();
  setMaterial();
  lightingEffect->setTexture("colorMapTexture",
                             texturesOff ? whiteTexture.get() : ballTexture.get());

  if (!selectTechnique(directionalTechnique)) {
    return;
  }
  drawPasses([] { ballMesh->drawSubset(0); });
}

void drawFloor() {
  const Matrix4 world = identityMatrix();
  Matrix4 worldViewProjection;
  matrixMultiply(worldViewProjection, camera.view, camera.projection);

  lightingEffect->setMatrix("worldMatrix", world);
  lightingEffect->setMatrix("worldInverseTransposeMatrix", world);
  lightingEffect->setMatrix("worldViewProjectionMatrix", worldViewProjection);
  setVector("cameraPos", camera.eye);
  setColor("globalAmbient", globalAmbient);
  setVector("light.dir", spotLight.dir);
  setVector("light.pos", spotLight.pos);
  setLightColors();
  lightingEffect->setFloat("light.spotInnerCone", spotLight.spotInnerCone);
  lightingEffect->setFloat("light.spotOuterCone", spotLight.spotOuterCone);
  lightingEffect->setFloat("light.radius", spotLight.radius);
  setMaterial();
  lightingEffect->setTexture("colorMapTexture",
                             texturesOff ? whiteTexture.get() : floorTexture.get());

  if (!selectTechnique(spotTechnique)) {
    return;
  }
  device->setVertexDeclaration(floorDeclaration.get());
  device->setStreamSource(0, floorVertices.get(), 0, sizeof(FloorVertex));
  drawPasses([] { device->drawPrimitive(primitiveTriangleStrip, 0, floorPrimitives); });
}

void drawFrame() {
  device->clear(0, nullptr, clearTarget | clearZBuffer, clearColor, clearDepth, clearStencil);
  if (failed(device->beginScene())) {
    return;
  }
  drawBall();
  drawFloor();
  drawOverlay();
  drawLagGraph();
  device->endScene();
  device->present();
}

}  // namespace rollwisp
