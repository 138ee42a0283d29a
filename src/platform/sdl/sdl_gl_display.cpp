#include "sdl_gl_display.hpp"

#include <SDL.h>

#include "font_raster.hpp"
#include "opengl_window.hpp"
#include "sdl_gl_context.hpp"

namespace rollwisp::sdl {

namespace {

void requestCoreContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

std::unique_ptr<gl::GlWindow> contextFor(SDL_Window* window, bool ownsWindow) {
  requestCoreContext();
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    if (ownsWindow) {
      SDL_DestroyWindow(window);
    }
    return nullptr;
  }
  return std::make_unique<SdlGlContext>(window, context, ownsWindow);
}

}  // namespace

SdlGlDisplay::SdlGlDisplay() : videoReady_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}

SdlGlDisplay::~SdlGlDisplay() {
  if (videoReady_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool SdlGlDisplay::desktopMode(DisplayMode& mode) {
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
    return false;
  }
  mode.width = static_cast<std::uint32_t>(desktop.w);
  mode.height = static_cast<std::uint32_t>(desktop.h);
  mode.refreshRate = static_cast<std::uint32_t>(desktop.refresh_rate);
  return true;
}

std::unique_ptr<gl::GlWindow> SdlGlDisplay::createContext(WindowHandle window) {
  return contextFor(reinterpret_cast<SDL_Window*>(window), false);
}

std::unique_ptr<gl::GlWindow> SdlGlDisplay::createProbeContext() {
  requestCoreContext();
  SDL_Window* window = createGlWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    return nullptr;
  }
  return contextFor(window, true);
}

std::optional<FontAtlas> SdlGlDisplay::fontAtlas(const std::string& faceName, std::int32_t height,
                                                 std::uint32_t weight, bool italic) {
  return buildFontAtlas(faceName, height, weight, italic);
}

}  // namespace rollwisp::sdl
