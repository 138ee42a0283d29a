#pragma once
// What the current context offers the device, read once when the device is made: OpenGL 3.3
// core on the desktop, or OpenGL ES 3 (as WebGL 2 is). An ES context compiles GLSL ES 3.00 and
// takes texels in RGBA order only; S3TC, clip control and anisotropic filtering are extensions
// that either may lack.

#include "gl_api.hpp"

namespace rollwisp::gl {

enum class ShadingLanguage { glsl330, glslEs300 };

struct GlFeatures {
  bool es = false;
  ShadingLanguage language = ShadingLanguage::glsl330;
  bool compressedTextures = false;
  bool clipControl = false;
  // 1 without anisotropic filtering.
  float maxAnisotropy = 1.0f;
};

// Of the current context.
GlFeatures detectGlFeatures();
// The OpenGL ES kind of context (GL_VERSION begins "OpenGL ES").
bool currentContextIsEs();
// The first lines of every shader: the version, and for GLSL ES the precision it lacks by default.
const char* shaderPreamble(ShadingLanguage language);

}  // namespace rollwisp::gl
