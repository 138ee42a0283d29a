/*
 * Draws and presents one frame. After the clear, the ball, the floor, the overlay text and the lag
 * graph are drawn in that order between beginScene and endScene. Ball and floor share
 * lightingEffect and many of its parameters, so each sets its own values before it selects its
 * technique and runs the passes; a value left out would still be the other object's.
 */
#include "scene/scene_render.hpp"

#include <cstdint>

#include "camera/chase_camera.hpp"
#include "gfx/device.hpp"
#include "motion/rolling_body.hpp"
#include "scene/content.hpp"
#include "scene/effect_passes.hpp"
#include "scene/lag_graph.hpp"
#include "scene/lighting_parameters.hpp"
#include "scene/overlay.hpp"
#include "scene/scene_constants.hpp"
#include "scene/view_options.hpp"

namespace rollwisp {

namespace {

constexpr std::uint32_t vectorBytes = sizeof(Vector3);
constexpr std::uint32_t colorBytes = sizeof(ColorRgba);
// setValue copies this many raw bytes, so padding or an extra member in either type would break
// the upload: 3 floats make 12 bytes, 4 make 16.
static_assert(vectorBytes == 12 && colorBytes == 16);

constexpr std::uint32_t clearColor = 0;  // black, alpha 0
constexpr float clearDepth = 1.0f;
constexpr std::uint32_t clearStencil = 0;
constexpr std::uint32_t floorPrimitives = 2;

void setVector(EffectHandle parameter, const Vector3& value) {
  lightingEffect->setValue(parameter, &value, vectorBytes);
}

void setColor(EffectHandle parameter, const ColorRgba& value) {
  lightingEffect->setValue(parameter, &value, colorBytes);
}

void setMaterial(const LightingParameters& p) {
  setColor(p.materialAmbient, sceneMaterial.ambient);
  setColor(p.materialDiffuse, sceneMaterial.diffuse);
  setColor(p.materialEmissive, sceneMaterial.emissive);
  setColor(p.materialSpecular, sceneMaterial.specular);
  lightingEffect->setFloat(p.materialShininess, sceneMaterial.shininess);
}

// The ball's directional light takes its colours from spotLight too, so a change there alters both
// objects.
void setLightColors(const LightingParameters& p) {
  setColor(p.lightAmbient, spotLight.ambient);
  setColor(p.lightDiffuse, spotLight.diffuse);
  setColor(p.lightSpecular, spotLight.specular);
}

}  // namespace

void drawBall() {
  const LightingParameters& p = lightingParameters;
  Matrix4 worldView;
  matrixMultiply(worldView, ball.world, camera.view);
  Matrix4 worldViewProjection;
  matrixMultiply(worldViewProjection, worldView, camera.projection);

  // The ball's world is a rotation and a translation, so it transforms normals as it is.
  lightingEffect->setMatrix(p.worldMatrix, ball.world);
  lightingEffect->setMatrix(p.worldInverseTransposeMatrix, ball.world);
  lightingEffect->setMatrix(p.worldViewProjectionMatrix, worldViewProjection);
  setVector(p.cameraPos, camera.eye);
  setColor(p.globalAmbient, globalAmbient);
  // The light shines along the view, so the side the camera sees is lit.
  setVector(p.lightDir, camera.viewDir);
  setLightColors(p);
  setMaterial(p);
  lightingEffect->setTexture(p.colorMapTexture,
                             texturesOff ? whiteTexture.get() : ballTexture.get());

  // Without its technique the ball is skipped, but the frame goes on with the floor.
  if (failed(lightingEffect->setTechnique(p.directionalTechnique))) {
    return;
  }
  drawPasses([] { ballMesh->drawSubset(0); });
}

void drawFloor() {
  const LightingParameters& p = lightingParameters;
  // The floor's vertices are already in world coordinates, so view times projection is the whole
  // transform, and the identity serves as its own inverse transpose.
  const Matrix4 world = identityMatrix();
  Matrix4 worldViewProjection;
  matrixMultiply(worldViewProjection, camera.view, camera.projection);

  lightingEffect->setMatrix(p.worldMatrix, world);
  lightingEffect->setMatrix(p.worldInverseTransposeMatrix, world);
  lightingEffect->setMatrix(p.worldViewProjectionMatrix, worldViewProjection);
  setVector(p.cameraPos, camera.eye);
  setColor(p.globalAmbient, globalAmbient);
  setVector(p.lightDir, spotLight.dir);
  setVector(p.lightPos, spotLight.pos);
  setLightColors(p);
  lightingEffect->setFloat(p.lightSpotInnerCone, spotLight.spotInnerCone);
  lightingEffect->setFloat(p.lightSpotOuterCone, spotLight.spotOuterCone);
  lightingEffect->setFloat(p.lightRadius, spotLight.radius);
  setMaterial(p);
  lightingEffect->setTexture(p.colorMapTexture,
                             texturesOff ? whiteTexture.get() : floorTexture.get());

  if (failed(lightingEffect->setTechnique(p.spotTechnique))) {
    return;
  }
  // Drawing the ball's mesh binds the mesh's own layout and buffers, so the floor's are bound
  // again every frame.
  device->setVertexDeclaration(floorDeclaration.get());
  device->setStreamSource(0, floorVertices.get(), 0, sizeof(FloorVertex));
  // A strip of n triangles reads n + 2 vertices, so these 2 triangles need 4.
  drawPasses([] { device->drawPrimitive(primitiveTriangleStrip, 0, floorPrimitives); });
}

void drawFrame() {
  device->clear(0, nullptr, clearTarget | clearZBuffer, clearColor, clearDepth, clearStencil);
  // A scene that did not begin must not be ended, so this frame is dropped without a present.
  if (failed(device->beginScene())) {
    return;
  }
  drawBall();
  drawFloor();
  overlay.draw();
  lagGraph.draw();
  device->endScene();
  device->present();
}

}  // namespace rollwisp
