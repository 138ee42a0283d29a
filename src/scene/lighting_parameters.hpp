#pragma once
// The lighting effect's techniques and the parameters the scene sets, looked up by name once,
// when the effect has been loaded: a frame then sets every value through its handle, with no
// name lookup. Handles stay valid over device resets; an absent name gives a null handle, which
// the effect refuses, so that value is simply not set.

#include "gfx/graphics.hpp"

namespace rollwisp {

struct LightingParameters {
  EffectHandle directionalTechnique = nullptr;
  EffectHandle spotTechnique = nullptr;
  EffectHandle lagGraphTechnique = nullptr;
  EffectHandle worldMatrix = nullptr;
  EffectHandle worldInverseTransposeMatrix = nullptr;
  EffectHandle worldViewProjectionMatrix = nullptr;
  EffectHandle cameraPos = nullptr;
  EffectHandle globalAmbient = nullptr;
  EffectHandle lightDir = nullptr;
  EffectHandle lightPos = nullptr;
  EffectHandle lightAmbient = nullptr;
  EffectHandle lightDiffuse = nullptr;
  EffectHandle lightSpecular = nullptr;
  EffectHandle lightSpotInnerCone = nullptr;
  EffectHandle lightSpotOuterCone = nullptr;
  EffectHandle lightRadius = nullptr;
  EffectHandle materialAmbient = nullptr;
  EffectHandle materialDiffuse = nullptr;
  EffectHandle materialEmissive = nullptr;
  EffectHandle materialSpecular = nullptr;
  EffectHandle materialShininess = nullptr;
  EffectHandle colorMapTexture = nullptr;
};

// Of lightingEffect; all null while there is none.
extern LightingParameters lightingParameters;

// Looks every technique and parameter up in effect.
LightingParameters findLightingParameters(Effect& effect);

}  // namespace rollwisp
