#include "gl_features.hpp"

#include <cstring>

namespace rollwisp::gl {

namespace {

// Emscripten names WebGL's extensions both as WebGL does and with the "GL_" prefix.
bool hasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* extension =
        reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (extension != nullptr && std::strcmp(extension, name) == 0) {
      return true;
    }
  }
  return false;
}

// Mesa's software rasterizers offer anisotropic filtering, but llvmpipe can spend seconds on a
// single frame of the floor seen at a grazing angle with it (measured: frames stalled in about
// one start in ten, none with it off), so on them the device reports none.
bool anisotropicFilteringUsable() {
  if (!hasExtension("GL_ARB_texture_filter_anisotropic") &&
      !hasExtension("GL_EXT_texture_filter_anisotropic")) {
    return false;
  }
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return renderer == nullptr || (std::strstr(renderer, "llvmpipe") == nullptr &&
                                 std::strstr(renderer, "softpipe") == nullptr);
}

}  // namespace

bool currentContextIsEs() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version != nullptr && std::strncmp(version, "OpenGL ES", 9) == 0;
}

GlFeatures detectGlFeatures() {
  GlFeatures features;
  features.es = currentContextIsEs();
  features.language = features.es ? ShadingLanguage::glslEs300 : ShadingLanguage::glsl330;
  features.compressedTextures = hasExtension("GL_EXT_texture_compression_s3tc") ||
                                hasExtension("GL_WEBGL_compressed_texture_s3tc");
  features.clipControl = hasExtension("GL_ARB_clip_control") || hasExtension("GL_EXT_clip_control");
  if (anisotropicFilteringUsable()) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &features.maxAnisotropy);
  }
  return features;
}

const char* shaderPreamble(ShadingLanguage language) {
  if (language == ShadingLanguage::glslEs300) {
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  }
  return "#version 330 core\n";
}

}  // namespace rollwisp::gl
