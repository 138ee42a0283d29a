/*
 * Builds a GLSL program from a vertex and a fragment source, compiling each behind the language's
 * preamble and then linking the two. The log gathers what failed along the way, and the program
 * stays 0 unless the link succeeds. The shader objects are released here on both outcomes; a
 * linked program is left to the caller to delete.
 */
#include "gl_program.hpp"

#include <vector>

#include "base/start_up_phases.hpp"

namespace rollwisp::gl {

namespace {

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The extra zero byte keeps the text terminated: a length of 0 still gives one NUL, read as an
  // empty string.
  std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  return text.data();
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
  glGetProgramInfoLog(program, length, nullptr, text.data());
  return text.data();
}

GLuint compile(GLenum stage, ShadingLanguage language, const std::string& source,
               std::string& log) {
  const GLuint shader = glCreateShader(stage);
  // One string: compilers name the string of a message, which callers expect to be the first.
  const std::string whole = shaderPreamble(language) + source;
  const char* text = whole.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    log += shaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ProgramResult buildProgram(ShadingLanguage language, const std::string& vertexSource,
                           const std::string& fragmentSource) {
  const StartUpPhase phase("shader compile");
  ProgramResult result;
  // Both stages compile even if the first fails, so one log can carry the messages of both.
  const GLuint vertex = compile(GL_VERTEX_SHADER, language, vertexSource, result.log);
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, language, fragmentSource, result.log);
  if (vertex == 0 || fragment == 0) {
    // GL ignores the name 0, so the stage that failed needs no test.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return result;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here and goes away with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    result.log += programLog(program);
    glDeleteProgram(program);
    return result;
  }
  result.program = program;
  return result;
}

}  // namespace rollwisp::gl
