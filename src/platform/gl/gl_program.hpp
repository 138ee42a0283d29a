#pragma once
// Compiles and links GLSL programs, returning the compiler's messages on failure.

#include <string>

#include "gl_api.hpp"
#include "gl_features.hpp"

namespace rollwisp::gl {

struct ProgramResult {
  // 0 on failure.
  GLuint program = 0;
  std::string log;
};

// Each source is a whole shader but for its first lines, the preamble of the language.
ProgramResult buildProgram(ShadingLanguage language, const std::string& vertexSource,
                           const std::string& fragmentSource);

}  // namespace rollwisp::gl
