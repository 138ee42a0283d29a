// Loaded into a program through LD_PRELOAD: keeps the first frame that the program presents, read
// from the window's back buffer just before SDL shows it, as a binary PPM at the path that
// ROLLWISP_FIRST_FRAME_CAPTURE names. The swap itself, and every later one, goes on to SDL
// unchanged, and the reading leaves the GL state it touches as it found it.

#include <SDL.h>
#include <SDL_opengl.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using SwapWindow = void (*)(SDL_Window*);

template <typename Function>
Function glFunction(const char* name) {
  return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

void capture(SDL_Window* window, const char* path) {
  const auto getIntegerv = glFunction<void (*)(GLenum, GLint*)>("glGetIntegerv");
  const auto bindFramebuffer = glFunction<void (*)(GLenum, GLuint)>("glBindFramebuffer");
  const auto readBuffer = glFunction<void (*)(GLenum)>("glReadBuffer");
  const auto pixelStorei = glFunction<void (*)(GLenum, GLint)>("glPixelStorei");
  const auto readPixels =
      glFunction<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>("glReadPixels");
  if (!getIntegerv || !bindFramebuffer || !readBuffer || !pixelStorei || !readPixels) {
    return;
  }
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  if (width <= 0 || height <= 0) {
    return;
  }
  GLint boundRead = 0;
  GLint packAlignment = 0;
  getIntegerv(GL_READ_FRAMEBUFFER_BINDING, &boundRead);
  getIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  readBuffer(GL_BACK);
  pixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<unsigned char> rows(static_cast<std::size_t>(width) * height * 3);
  readPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  pixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(boundRead));

  // Written aside and renamed, so that a reader never sees half a file.
  const std::string partial = std::string(path) + ".partial";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) {
    return;
  }
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  // GL's rows run from the bottom up.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  for (int y = height - 1; y >= 0; --y) {
    std::fwrite(rows.data() + static_cast<std::size_t>(y) * rowBytes, 1, rowBytes, file);
  }
  if (std::fclose(file) == 0) {
    std::rename(partial.c_str(), path);
  }
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  static const auto swap = reinterpret_cast<SwapWindow>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static bool captured = false;
  if (!captured) {
    captured = true;
    if (const char* path = std::getenv("ROLLWISP_FIRST_FRAME_CAPTURE")) {
      capture(window, path);
    }
  }
  swap(window);
}
