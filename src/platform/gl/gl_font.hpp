#pragma once
// A screen font: text drawn as textured quads from a glyph atlas, in client pixel coordinates,
// blended over the scene with the given colour.

#include <cstdint>
#include <memory>
#include <vector>

#include "formats/font_atlas.hpp"
#include "gfx/graphics.hpp"
#include "gl_api.hpp"
#include "gl_features.hpp"
#include "gl_frame_target.hpp"
#include "gl_restorable.hpp"

namespace rollwisp::gl {

class GlFont final : public Font, public GlRestorable {
 public:
  struct TextVertex {
    float x, y, u, v;
  };

  // Takes the text program, built in the language given, which a new context builds again.
  GlFont(const GlFrameTarget& frame, FontAtlas atlas, GLuint program, ShadingLanguage language,
         GlRestoreList& restoreList);
  ~GlFont() override;
  GlFont(const GlFont&) = delete;
  GlFont& operator=(const GlFont&) = delete;

  // Honours tab expansion, line feeds and top-left placement; other format bits are ignored and
  // the text is not clipped to the rectangle.
  std::int32_t drawText(const char* text, std::int32_t count, Rect& rect, std::uint32_t format,
                        std::uint32_t color) override;
  HResult onLostDevice() override;
  HResult onResetDevice() override;
  void restore() override;

 private:
  // The atlas texture, the vertex array and buffer, and the program's uniforms.
  void makeObjects();

  const GlFrameTarget& frame_;
  FontAtlas atlas_;
  GLuint program_;
  GLuint texture_ = 0;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLsizeiptr bufferBytes_ = 0;
  std::vector<TextVertex> vertices_;
  GLint viewportLocation_ = -1;
  GLint colorLocation_ = -1;
  GLint atlasLocation_ = -1;
  ShadingLanguage language_;
  GlRestoreEntry restoreEntry_;
};

// Null when the text program cannot be built.
std::unique_ptr<GlFont> createGlFont(const GlFrameTarget& frame, FontAtlas atlas,
                                     ShadingLanguage language, GlRestoreList& restoreList);

}  // namespace rollwisp::gl
