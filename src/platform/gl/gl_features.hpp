#pragma once
// What the current context offers the device, read once when the device is made: OpenGL 3.3
// core on the desktop, or OpenGL ES 3 (as WebGL 2 is). An ES context compiles GLSL ES 3.00 and
// takes texels in RGBA order only; S3TC, clip control and anisotropic filtering are extensions
// that either may lack.

#include "gl_api.hpp"

namespace rollwisp::gl {

enum class ShadingLanguage { glsl330, glslEs300 };

// Limits that the backend or a test sets on what the device uses.
struct GlSwitches {
  // Decode S3TC textures on load even where the driver takes them compressed: the path of a
  // WebGL without WEBGL_compressed_texture_s3tc, on any driver.
  bool decodeCompressedTextures = false;
};

struct GlFeatures {
  bool es = false;
  ShadingLanguage language = ShadingLanguage::glsl330;
  bool compressedTextures = false;
  bool clipControl = false;
  // 1 without anisotropic filtering.
  float maxAnisotropy = 1.0f;
};

// Of the current context.
GlFeatures detectGlFeatures(const GlSwitches& switches);
// The OpenGL ES kind of context (GL_VERSION begins "OpenGL ES").
bool currentContextIsEs();
// The first lines of every shader: the version, and for GLSL ES the precision it lacks by default.
const char* shaderPreamble(ShadingLanguage language);

}  // namespace rollwisp::gl
