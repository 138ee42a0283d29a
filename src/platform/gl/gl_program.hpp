#pragma once
// Compiles and links GLSL programs, returning the compiler's messages on failure.

#include <string>

#include "gl_api.hpp"

namespace rollwisp::gl {

struct ProgramResult {
  // 0 on failure.
  GLuint program = 0;
  std::string log;
};

// Each source is complete, #version line included.
ProgramResult buildProgram(const std::string& vertexSource, const std::string& fragmentSource);

}  // namespace rollwisp::gl
