#pragma once
// The desktop as the OpenGL graphics system sees it through SDL: its display mode, OpenGL 3.3
// core contexts for SDL's windows and its fonts. A WindowHandle in this backend is the
// SDL_Window* itself.

#include "gl/gl_display.hpp"

namespace rollwisp::sdl {

class SdlGlDisplay final : public gl::GlDisplay {
 public:
  // Holds a reference on SDL's video subsystem for as long as it lives.
  SdlGlDisplay();
  ~SdlGlDisplay() override;
  SdlGlDisplay(const SdlGlDisplay&) = delete;
  SdlGlDisplay& operator=(const SdlGlDisplay&) = delete;

  bool videoReady() const { return videoReady_; }

  bool desktopMode(DisplayMode& mode, std::string& cause) override;
  // A refused context's cause names the version the driver offers instead.
  std::unique_ptr<gl::GlWindow> createContext(WindowHandle window, std::string& cause) override;
  std::unique_ptr<gl::GlWindow> createProbeContext() override;
  // Rasterised with FreeType from the face that fontconfig picks.
  std::optional<FontAtlas> fontAtlas(const std::string& faceName, std::int32_t height,
                                     std::uint32_t weight, bool italic,
                                     std::string& cause) override;

 private:
  bool videoReady_ = false;
};

}  // namespace rollwisp::sdl
