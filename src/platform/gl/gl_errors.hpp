#pragma once
// Clearing OpenGL's error flags before a call whose own errors are checked.

#include "gl_api.hpp"

namespace rollwisp::gl {

// GL keeps at most one flag per kind of error, so a few reads empty them; a context that keeps
// reporting errors (a lost one answers every read with an error) is not waited out. False when
// errors remain.
inline bool clearGlErrors() {
  constexpr int maxReads = 16;
  for (int read = 0; read < maxReads; ++read) {
    if (glGetError() == GL_NO_ERROR) {
      return true;
    }
  }
  return false;
}

}  // namespace rollwisp::gl
