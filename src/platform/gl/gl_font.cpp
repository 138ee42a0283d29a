/*
 * Draws text as textured quads from a font atlas, with one texel for each pixel. createGlFont
 * builds the program and passes it to a GlFont, which uploads the atlas and sets up the vertex
 * layout in makeObjects. drawText lays the characters out in client pixels on the CPU, uploads all
 * quads in one go and draws them blended over the frame. After a lost context, restore makes the
 * GL objects again from the atlas kept in memory.
 */
#include "gl_font.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "gl_program.hpp"

namespace rollwisp::gl {

namespace {

// Tab stops lie this many average character widths apart.
constexpr std::int32_t tabStopChars = 8;

// Turns pixels into clip space: in an 800 x 600 viewport, (0, 0) becomes (-1, 1) and (800, 600)
// becomes (1, -1). Locations 0 and 1 must match the attributes set up in makeObjects.
const char* const textVertexSource = R"(
layout(location = 0) in vec2 pixel;
layout(location = 1) in vec2 atlasPixel;
uniform vec2 viewportSize;
uniform vec2 atlasSize;
out vec2 uv;
void main() {
  // Pixel rows run downwards from the top of the client area.
  gl_Position = vec4(pixel.x / viewportSize.x * 2.0 - 1.0, 1.0 - pixel.y / viewportSize.y * 2.0,
                     0.0, 1.0);
  uv = atlasPixel / atlasSize;
}
)";

// The atlas has a single channel, read as red. It scales only the alpha, so the blending softens
// the glyph's edges.
const char* const textFragmentSource = R"(
uniform sampler2D atlas;
uniform vec4 color;
in vec2 uv;
out vec4 fragColor;
void main() {
  fragColor = vec4(color.rgb, color.a * texture(atlas, uv).r);
}
)";

// Appends two triangles for a glyph. left and top are offsets from the pen and the baseline: with
// the pen at 10, the baseline at 20, left 1, top -12 and a size of 6 x 12, the quad covers x 11 to
// 17 and y 8 to 20. A glyph without pixels adds nothing; the caller still advances the pen.
void addGlyph(std::vector<GlFont::TextVertex>& vertices, const GlyphInfo& glyph, std::int32_t penX,
              std::int32_t baseline) {
  if (glyph.width == 0 || glyph.height == 0) {
    return;
  }
  const auto x0 = static_cast<float>(penX + glyph.left);
  const auto y0 = static_cast<float>(baseline + glyph.top);
  const float x1 = x0 + static_cast<float>(glyph.width);
  const float y1 = y0 + static_cast<float>(glyph.height);
  const auto u0 = static_cast<float>(glyph.atlasX);
  const auto v0 = static_cast<float>(glyph.atlasY);
  const float u1 = u0 + static_cast<float>(glyph.width);
  const float v1 = v0 + static_cast<float>(glyph.height);
  vertices.insert(vertices.end(), {{x0, y0, u0, v0},
                                   {x1, y0, u1, v0},
                                   {x0, y1, u0, v1},
                                   {x1, y0, u1, v0},
                                   {x1, y1, u1, v1},
                                   {x0, y1, u0, v1}});
}

}  // namespace

// Takes over the linked program, which the destructor deletes. The context must be current.
GlFont::GlFont(const GlFrameTarget& frame, FontAtlas atlas, GLuint program,
               ShadingLanguage language, GlRestoreList& restoreList)
    : frame_(frame),
      atlas_(std::move(atlas)),
      program_(program),
      language_(language),
      restoreEntry_(restoreList, *this) {
  makeObjects();
}

void GlFont::restore() {
  // A program that will not build in the new context leaves the text undrawn.
  program_ = buildProgram(language_, textVertexSource, textFragmentSource).program;
  // The new buffer has no storage yet; a size kept from the old one would let drawText skip
  // glBufferData.
  bufferBytes_ = 0;
  makeObjects();
}

void GlFont::makeObjects() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The coverage is one byte a pixel with no padding between rows; at GL's default alignment of 4,
  // a width of 250 would be read as rows of 252 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.width, atlas_.height, 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas_.coverage.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindVertexArray(vertexArray_);
  // Must be bound before glVertexAttribPointer, which records the current buffer in the vertex
  // array.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                        reinterpret_cast<const void*>(2 * sizeof(float)));
  glBindVertexArray(0);

  viewportLocation_ = glGetUniformLocation(program_, "viewportSize");
  colorLocation_ = glGetUniformLocation(program_, "color");
  atlasLocation_ = glGetUniformLocation(program_, "atlas");
  glUseProgram(program_);
  // Set once, as the atlas never changes size and the program keeps the value between draws.
  glUniform2f(glGetUniformLocation(program_, "atlasSize"), static_cast<float>(atlas_.width),
              static_cast<float>(atlas_.height));
  glUseProgram(0);
}

GlFont::~GlFont() {
  glDeleteTextures(1, &texture_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteProgram(program_);
}

// Only the left and top of rect are used: nothing is clipped or wrapped to it. Returns the height
// of the laid-out lines, or 0 for null text.
std::int32_t GlFont::drawText(const char* text, std::int32_t count, Rect& rect,
                              std::uint32_t format, std::uint32_t color) {
  if (text == nullptr) {
    return 0;
  }
  // A count never reads beyond the text's terminating NUL.
  const std::string_view line(
      text, count < 0 ? std::strlen(text) : strnlen(text, static_cast<std::size_t>(count)));
  // At least 1, because the tab step divides by it.
  const std::int32_t tabWidth = tabStopChars * std::max(1, atlas_.averageCharWidth);
  // Kept from call to call, so that drawing the same text again allocates nothing.
  vertices_.clear();
  std::int32_t penX = rect.left;
  std::int32_t lineTop = rect.top;
  for (char c : line) {
    if (c == '\n') {
      penX = rect.left;
      lineTop += atlas_.lineHeight;
      continue;
    }
    if (c == '\t' && (format & textExpandTabs) != 0) {
      // Moves to the next stop, even from a stop itself: with a tabWidth of 56, an offset of 60
      // goes to 112, and so does 56.
      penX = rect.left + ((penX - rect.left) / tabWidth + 1) * tabWidth;
      continue;
    }
    const GlyphInfo& glyph = atlas_.glyphOf(c);
    addGlyph(vertices_, glyph, penX, lineTop + atlas_.ascent);
    penX += glyph.advance;
  }
  // The last line counts in full, so with a lineHeight of 16 empty text gives 16, and "a\n" gives
  // 32.
  const std::int32_t drawnHeight = lineTop + atlas_.lineHeight - rect.top;
  if (!frame_.drawable() || vertices_.empty()) {
    return drawnHeight;
  }

  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // One upload of the whole text; the buffer grows only for a longer text than any before.
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(TextVertex));
  if (bytes > bufferBytes_) {
    // Sized by the vector's capacity, not its size, so that slightly longer texts still fit
    // without new storage.
    bufferBytes_ = static_cast<GLsizeiptr>(vertices_.capacity() * sizeof(TextVertex));
    glBufferData(GL_ARRAY_BUFFER, bufferBytes_, nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  glUseProgram(program_);
  const auto [width, height] = frame_.size();
  glUniform2f(viewportLocation_, static_cast<float>(width), static_cast<float>(height));
  // The colour is packed as ARGB: 0x80FF4000 gives red 1, green about 0.25, blue 0 and alpha about
  // 0.5.
  glUniform4f(colorLocation_, static_cast<float>((color >> 16) & 0xFF) / 255.0f,
              static_cast<float>((color >> 8) & 0xFF) / 255.0f,
              static_cast<float>(color & 0xFF) / 255.0f,
              static_cast<float>((color >> 24) & 0xFF) / 255.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glUniform1i(atlasLocation_, 0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glDisable(GL_BLEND);
  // Depth writes must be back on, since glClear leaves the depth buffer untouched while the mask
  // is off.
  glDepthMask(GL_TRUE);
  glUseProgram(0);
  glBindVertexArray(0);
  return drawnHeight;
}

// The atlas and its program are GL objects that a framebuffer rebuild leaves alone; after a lost
// context the device has made them again (restore) by the time this is called.
HResult GlFont::onLostDevice() {
  return okResult;
}

HResult GlFont::onResetDevice() {
  return okResult;
}

// Builds the program before the font, so that a failed build gives null rather than a font that
// cannot draw.
std::unique_ptr<GlFont> createGlFont(const GlFrameTarget& frame, FontAtlas atlas,
                                     ShadingLanguage language, GlRestoreList& restoreList) {
  const ProgramResult program = buildProgram(language, textVertexSource, textFragmentSource);
  if (program.program == 0) {
    return nullptr;
  }
  return std::make_unique<GlFont>(frame, std::move(atlas), program.program, language, restoreList);
}

}  // namespace rollwisp::gl
