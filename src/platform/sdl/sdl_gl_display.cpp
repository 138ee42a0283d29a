/*
 * Makes OpenGL 3.3 core contexts for SDL windows, and reads the desktop's mode and fonts for the
 * graphics system. Both ways to a context end in contextFor, which wraps the new context in an
 * SdlGlContext or, on a refusal, tries the driver again to explain it. SDL's context attributes
 * are global, so they are set before each context is made.
 */
#include "sdl_gl_display.hpp"

#include <SDL.h>

#include <string>

#include "gl/gl_api.hpp"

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

// What the driver gives when asked for no version in particular, to say beside the one that
// was refused: its version and renderer strings.
std::string offeredContext(SDL_Window* window) {
  // SDL's own defaults: 2.1, no profile asked for.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  // Put back at once, before any return, so that the next context is again asked for as 3.3 core.
  requestCoreContext();
  if (context == nullptr) {
    return std::string("no OpenGL context at all (") + SDL_GetError() + ")";
  }
  std::string offered = "none that says which";
  if (SDL_GL_MakeCurrent(window, context) == 0) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (version != nullptr) {
      offered = std::string("OpenGL ") + version;
      if (renderer != nullptr) {
        offered += std::string(" on ") + renderer;
      }
    }
    SDL_GL_MakeCurrent(window, nullptr);
  }
  SDL_GL_DeleteContext(context);
  return offered;
}

std::unique_ptr<gl::GlWindow> contextFor(SDL_Window* window, bool ownsWindow, std::string& cause) {
  requestCoreContext();
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    // Copied first, since the SDL calls in offeredContext can replace the error text.
    const std::string refusal = SDL_GetError();
    cause = "OpenGL 3.3 in the core profile was asked for and refused (" + refusal +
            "); the driver offers " + offeredContext(window);
    // No SdlGlContext exists to destroy the window, so an owned one would leak without this.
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
  // SDL counts the starts of a subsystem, so a quit without a successful start would take away
  // another holder's reference.
  if (videoReady_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool SdlGlDisplay::desktopMode(DisplayMode& mode, std::string& cause) {
  SDL_DisplayMode desktop{};
  // Display 0 is the first one SDL lists; on failure mode is left untouched.
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
    cause = std::string("SDL cannot read the desktop's display mode: ") + SDL_GetError();
    return false;
  }
  mode.width = static_cast<std::uint32_t>(desktop.w);
  mode.height = static_cast<std::uint32_t>(desktop.h);
  mode.refreshRate = static_cast<std::uint32_t>(desktop.refresh_rate);
  return true;
}

std::unique_ptr<gl::GlWindow> SdlGlDisplay::createContext(WindowHandle window, std::string& cause) {
  // The window stays the caller's: false keeps the context's destructor from destroying it.
  return contextFor(reinterpret_cast<SDL_Window*>(window), false, cause);
}

// Makes a hidden window of one pixel just to carry the context. The returned object owns both, so
// dropping it destroys both; null when either cannot be made.
std::unique_ptr<gl::GlWindow> SdlGlDisplay::createProbeContext() {
  requestCoreContext();
  SDL_Window* window = createGlWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    return nullptr;
  }
  // Its failure shows again, with its cause, when the device's own context is made.
  std::string cause;
  return contextFor(window, true, cause);
}

std::optional<FontAtlas> SdlGlDisplay::fontAtlas(const std::string& faceName, std::int32_t height,
                                                 std::uint32_t weight, bool italic,
                                                 std::string& cause) {
  return buildFontAtlas(faceName, height, weight, italic, &cause);
}

}  // namespace rollwisp::sdl
