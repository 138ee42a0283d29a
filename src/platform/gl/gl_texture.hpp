#pragma once
// Textures as OpenGL texture objects. Every texture samples trilinear with wrapped addressing;
// an effect's pass may sample them anisotropically (gl_effect.hpp).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "gfx/graphics.hpp"
#include "gl_api.hpp"
#include "gl_features.hpp"

namespace rollwisp::gl {

// What an upload into a texture must give: alpha, or an opaque fourth byte; and on OpenGL ES,
// texels in RGBA order only.
struct TexelFormat {
  bool alpha = true;
  bool rgbaOnly = false;
};

class GlTexture final : public Texture {
 public:
  GlTexture(GLuint name, std::uint32_t width, std::uint32_t height, GLint levelCount,
            TexelFormat format);
  ~GlTexture() override;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  HResult getSurfaceLevel(std::uint32_t level, std::unique_ptr<Surface>& surface) override;

  GLuint name() const { return name_; }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  GLint levelCount() const { return levelCount_; }
  const TexelFormat& format() const { return format_; }

 private:
  GLuint name_;
  std::uint32_t width_;
  std::uint32_t height_;
  GLint levelCount_;
  TexelFormat format_;
};

// The top level of a 32-bit texture, locked into a CPU copy that unlock uploads; the lower
// levels are then made again from it.
class GlSurface final : public Surface {
 public:
  explicit GlSurface(GlTexture& texture);
  HResult lockRect(LockedRect& locked, std::uint32_t flags) override;
  HResult unlockRect() override;

 private:
  GlTexture& texture_;
  std::vector<std::uint8_t> texels_;
  bool locked_ = false;
};

// An empty 32-bit X8R8G8B8 or A8R8G8B8 texture; mipLevels 0 makes the full chain.
std::unique_ptr<GlTexture> createBlankTexture(std::uint32_t width, std::uint32_t height,
                                              std::uint32_t mipLevels, bool alpha,
                                              const GlFeatures& features);

// A texture from the bytes of a .dds file; null when the file is not a valid .dds. S3TC levels
// are decoded on load where the context cannot take them compressed.
std::unique_ptr<GlTexture> createDdsTexture(std::span<const std::uint8_t> file,
                                            const GlFeatures& features);

}  // namespace rollwisp::gl
