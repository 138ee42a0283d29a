#pragma once
// Textures as OpenGL texture objects. Every texture samples trilinear, anisotropic at the
// device's maximum, with wrapped addressing, and keeps its texels' source (the file's bytes, or
// the top level as written) to be made again in a new context.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "gfx/graphics.hpp"
#include "gl_api.hpp"
#include "gl_features.hpp"
#include "gl_restorable.hpp"

namespace rollwisp::gl {

// What an upload into a texture must give: alpha, or an opaque fourth byte; and on OpenGL ES,
// texels in RGBA order only.
struct TexelFormat {
  bool alpha = true;
  bool rgbaOnly = false;
};

class GlTexture final : public Texture, public GlRestorable {
 public:
  // A texture whose levels makeLevels makes: from the bytes of a .dds file, or, for an empty
  // ddsFile, blank until the program writes the top level.
  GlTexture(std::uint32_t width, std::uint32_t height, GLint levelCount, TexelFormat format,
            const GlFeatures& features, std::vector<std::uint8_t> ddsFile,
            GlRestoreList& restoreList);
  ~GlTexture() override;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  HResult getSurfaceLevel(std::uint32_t level, std::unique_ptr<Surface>& surface) override;
  void restore() override;

  // Makes the GL texture and its levels; false when the file's levels do not decode or the
  // driver refuses them.
  bool makeLevels();
  // Uploads 32-bit texels as the top level and makes the lower levels from them; kept for a new
  // context.
  void writeTopLevel(std::vector<std::uint8_t> texels);

  GLuint name() const { return name_; }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  GLint levelCount() const { return levelCount_; }
  const TexelFormat& format() const { return format_; }

 private:
  void uploadTopLevel();

  GLuint name_ = 0;
  std::uint32_t width_;
  std::uint32_t height_;
  GLint levelCount_;
  TexelFormat format_;
  GlFeatures features_;
  std::vector<std::uint8_t> ddsFile_;
  // The top level as the program last wrote it (blank textures only).
  std::vector<std::uint8_t> topLevel_;
  GlRestoreEntry restoreEntry_;
};

// The top level of a 32-bit texture, locked into a CPU copy that unlock hands to the texture.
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
                                              const GlFeatures& features,
                                              GlRestoreList& restoreList);

// A texture from the bytes of a .dds file; null when the file is not a valid .dds. S3TC levels
// are decoded on load where the context cannot take them compressed.
std::unique_ptr<GlTexture> createDdsTexture(std::span<const std::uint8_t> file,
                                            const GlFeatures& features, GlRestoreList& restoreList);

}  // namespace rollwisp::gl
