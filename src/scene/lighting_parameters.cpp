/*
 * Resolves the names of the lighting effect's techniques and parameters into one set of handles.
 * The lookup fills a fresh LightingParameters and returns it by value, leaving the shared
 * lightingParameters alone, so the caller has to store the result there before the drawing code
 * can use it. The handles belong to the effect that was passed in, so another effect needs its own
 * lookup.
 */
#include "scene/lighting_parameters.hpp"

#include "scene/scene_constants.hpp"

namespace rollwisp {

LightingParameters lightingParameters;

LightingParameters findLightingParameters(Effect& effect) {
  // A null parent starts the search at the effect's top level; members of its structs are reached
  // by dotted path, as in "light.dir".
  const auto parameter = [&effect](const char* name) {
    return effect.getParameterByName(nullptr, name);
  };
  LightingParameters found;
  found.directionalTechnique = effect.getTechniqueByName(directionalTechnique);
  found.spotTechnique = effect.getTechniqueByName(spotTechnique);
  found.lagGraphTechnique = effect.getTechniqueByName(lagGraphTechnique);
  found.worldMatrix = parameter("worldMatrix");
  found.worldInverseTransposeMatrix = parameter("worldInverseTransposeMatrix");
  found.worldViewProjectionMatrix = parameter("worldViewProjectionMatrix");
  found.cameraPos = parameter("cameraPos");
  found.globalAmbient = parameter("globalAmbient");
  found.lightDir = parameter("light.dir");
  found.lightPos = parameter("light.pos");
  found.lightAmbient = parameter("light.ambient");
  found.lightDiffuse = parameter("light.diffuse");
  found.lightSpecular = parameter("light.specular");
  found.lightSpotInnerCone = parameter("light.spotInnerCone");
  found.lightSpotOuterCone = parameter("light.spotOuterCone");
  found.lightRadius = parameter("light.radius");
  found.materialAmbient = parameter("material.ambient");
  found.materialDiffuse = parameter("material.diffuse");
  found.materialEmissive = parameter("material.emissive");
  found.materialSpecular = parameter("material.specular");
  found.materialShininess = parameter("material.shininess");
  found.colorMapTexture = parameter("colorMapTexture");
  return found;
}

}  // namespace rollwisp
