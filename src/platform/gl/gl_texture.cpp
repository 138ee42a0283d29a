#include "gl_texture.hpp"

#include <algorithm>

#include "formats/dds_reader.hpp"
#include "formats/dxt_decoder.hpp"
#include "gl_errors.hpp"

namespace rollwisp::gl {

namespace {

constexpr std::uint32_t bytesPerTexel = 4;

// Sets the state of the texture bound at the time, so callers bind first and pass the number of
// levels that really exist.
void applySampling(GLsizei levelCount, float maxAnisotropy) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // The mipmap filter needs levels 0 to this one to be defined. Without the limit, a chain that
  // stops before 1 x 1 would make the texture incomplete, and it would not sample its image.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levelCount - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (maxAnisotropy > 1.0f) {
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, maxAnisotropy);
  }
}

// Counts the halvings of the longer side down to 1, plus the top level: 256 x 64 takes 8 halvings
// and so has 9 levels, and 5 x 3 goes 5, 2, 1 and has 3.
GLint fullChainLength(std::uint32_t width, std::uint32_t height) {
  GLint levels = 1;
  for (std::uint32_t size = std::max(width, height); size > 1; size /= 2) {
    ++levels;
  }
  return levels;
}

// The storage that GL keeps and the channel order of the bytes handed to it. The order is 0 for
// compressed formats, since glCompressedTexImage2D takes none.
struct UploadFormat {
  GLenum internalFormat;
  GLenum format;
};

UploadFormat uploadFormatOf(DdsFormat format) {
  switch (format) {
    case DdsFormat::dxt1:
      return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0};
    case DdsFormat::dxt3:
      return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0};
    case DdsFormat::dxt5:
      return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0};
    case DdsFormat::bgra8:
      return {GL_RGBA8, GL_BGRA};
    case DdsFormat::bgrx8:
      // Storage without alpha makes GL sample alpha as 1, so the unused fourth byte has no effect.
      return {GL_RGB8, GL_BGRA};
    case DdsFormat::rgba8:
      return {GL_RGBA8, GL_RGBA};
    case DdsFormat::rgbx8:
      return {GL_RGB8, GL_RGBA};
  }
  return {GL_RGBA8, GL_BGRA};
}

// The next lower mip level of 32-bit texels: each the rounded mean of the two or four above it.
std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& texels, std::uint32_t width,
                                std::uint32_t height) {
  const std::uint32_t lowerWidth = std::max(1u, width / 2);
  const std::uint32_t lowerHeight = std::max(1u, height / 2);
  // A side already down to 1 is not halved again, so it takes one texel per step; reading a second
  // would leave the image. A 1 x 4 level therefore averages pairs down the column and gives 1 x 2.
  const std::uint32_t stepX = width > 1 ? 2 : 1;
  const std::uint32_t stepY = height > 1 ? 2 : 1;
  std::vector<std::uint8_t> lower(std::size_t{lowerWidth} * lowerHeight * bytesPerTexel);
  for (std::uint32_t y = 0; y < lowerHeight; ++y) {
    for (std::uint32_t x = 0; x < lowerWidth; ++x) {
      for (std::uint32_t channel = 0; channel < bytesPerTexel; ++channel) {
        std::uint32_t sum = 0;
        for (std::uint32_t dy = 0; dy < stepY; ++dy) {
          for (std::uint32_t dx = 0; dx < stepX; ++dx) {
            const std::size_t above =
                (std::size_t{y * stepY + dy} * width + x * stepX + dx) * bytesPerTexel + channel;
            sum += texels[above];
          }
        }
        const std::uint32_t count = stepX * stepY;
        // Adding half the count before dividing rounds to nearest: 1, 2, 2 and 2 sum to 7, and (7
        // + 2) / 4 gives 2, where plain division would give 1.
        lower[(std::size_t{y} * lowerWidth + x) * bytesPerTexel + channel] =
            static_cast<std::uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return lower;
}

// 32-bit texels for OpenGL ES, which takes them in R, G, B, A order only: swizzled from B, G, R
// and made opaque where the format has an unused byte instead of alpha.
void esTexels(DdsFormat format, const std::uint8_t* texels, std::size_t count,
              std::vector<std::uint8_t>& rgba) {
  // Swapping exchanges the first and third bytes: B, G, R, A of 10, 20, 30, 40 becomes 30, 20, 10,
  // 40, and with an unused fourth byte 30, 20, 10, 255.
  const bool swap = format == DdsFormat::bgra8 || format == DdsFormat::bgrx8;
  const bool opaque = format == DdsFormat::bgrx8 || format == DdsFormat::rgbx8;
  rgba.resize(count * bytesPerTexel);
  for (std::size_t i = 0; i < count * bytesPerTexel; i += bytesPerTexel) {
    rgba[i] = texels[swap ? i + 2 : i];
    rgba[i + 1] = texels[i + 1];
    rgba[i + 2] = texels[swap ? i : i + 2];
    rgba[i + 3] = opaque ? 0xFF : texels[i + 3];
  }
}

// One level of 32-bit texels in the given order, as the context takes them.
void uploadTexels(bool rgbaOnly, GLint level, DdsFormat format, std::uint32_t width,
                  std::uint32_t height, const std::uint8_t* texels, bool replace,
                  std::vector<std::uint8_t>& scratch) {
  UploadFormat upload = uploadFormatOf(format);
  // The converted texels live in the caller's scratch buffer, which lets a loop over levels reuse
  // its memory. From here on both the pointer and the format describe the converted copy, so they
  // must change together.
  if (rgbaOnly) {
    esTexels(format, texels, std::size_t{width} * height, scratch);
    texels = scratch.data();
    upload = {GL_RGBA8, GL_RGBA};
  }
  const auto w = static_cast<GLsizei>(width);
  const auto h = static_cast<GLsizei>(height);
  // Replacing writes into storage the level already has, so the size must fit what was allocated
  // for it; otherwise the call defines the level and its storage.
  if (replace) {
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, upload.format, GL_UNSIGNED_BYTE, texels);
  } else {
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(upload.internalFormat), w, h, 0,
                 upload.format, GL_UNSIGNED_BYTE, texels);
  }
}

// The levels of a blank texture, without texels.
void allocateLevels(std::uint32_t width, std::uint32_t height, GLint levelCount,
                    const TexelFormat& format, bool es) {
  // OpenGL ES has no BGRA order and no RGB8 storage for RGBA texels: RGBA8, made opaque on upload.
  const GLint internalFormat = es ? GL_RGBA8 : format.alpha ? GL_RGBA8 : GL_RGB8;
  const GLenum order = es ? GL_RGBA : GL_BGRA;
  for (GLint level = 0; level < levelCount; ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, internalFormat, static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, order, GL_UNSIGNED_BYTE, nullptr);
    width = std::max(1u, width / 2);
    height = std::max(1u, height / 2);
  }
}

// Every level of a .dds file into the bound texture; false when a compressed level does not
// decode.
bool uploadDdsLevels(std::span<const std::uint8_t> file, const DdsImage& image,
                     const GlFeatures& features) {
  const UploadFormat upload = uploadFormatOf(image.format);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> scratch;
  for (std::size_t level = 0; level < image.levels.size(); ++level) {
    const DdsLevel& data = image.levels[level];
    const auto glLevel = static_cast<GLint>(level);
    const std::uint8_t* bytes = file.data() + data.offset;
    if (isCompressed(image.format) && features.compressedTextures) {
      glCompressedTexImage2D(GL_TEXTURE_2D, glLevel, upload.internalFormat,
                             static_cast<GLsizei>(data.width), static_cast<GLsizei>(data.height), 0,
                             static_cast<GLsizei>(data.size), bytes);
    } else if (isCompressed(image.format)) {
      // A context without S3TC gets the texels the blocks stand for.
      if (!decodeDxt(image.format, data.width, data.height, {bytes, data.size}, scratch)) {
        return false;
      }
      glTexImage2D(GL_TEXTURE_2D, glLevel, GL_RGBA8, static_cast<GLsizei>(data.width),
                   static_cast<GLsizei>(data.height), 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch.data());
    } else {
      uploadTexels(features.es, glLevel, image.format, data.width, data.height, bytes, false,
                   scratch);
    }
  }
  if (image.levels.size() == 1) {
    // A file without its chain gets one made, as a full chain is what sampling expects.
    glGenerateMipmap(GL_TEXTURE_2D);
  }
  return true;
}

}  // namespace

GlTexture::GlTexture(std::uint32_t width, std::uint32_t height, GLint levelCount,
                     TexelFormat format, const GlFeatures& features,
                     std::vector<std::uint8_t> ddsFile, GlRestoreList& restoreList)
    : width_(width),
      height_(height),
      levelCount_(levelCount),
      format_(format),
      features_(features),
      ddsFile_(std::move(ddsFile)),
      restoreEntry_(restoreList, *this) {}

// Gives up the GL name that the constructor took over, which is why the class cannot be copied:
// two owners would delete the same name.
GlTexture::~GlTexture() {
  glDeleteTextures(1, &name_);
}

bool GlTexture::makeLevels() {
  // Earlier errors must not be taken for a failed upload.
  if (!ddsFile_.empty() && !clearGlErrors()) {
    return false;
  }
  name_ = 0;
  glGenTextures(1, &name_);
  glBindTexture(GL_TEXTURE_2D, name_);
  if (ddsFile_.empty()) {
    allocateLevels(width_, height_, levelCount_, format_, features_.es);
    applySampling(levelCount_, features_.maxAnisotropy);
    if (!topLevel_.empty()) {
      uploadTopLevel();
    }
    return true;
  }
  const std::optional<DdsImage> image = readDds(ddsFile_);
  if (!image || !uploadDdsLevels(ddsFile_, *image, features_)) {
    return false;
  }
  applySampling(levelCount_, features_.maxAnisotropy);
  return glGetError() == GL_NO_ERROR;
}

void GlTexture::restore() {
  makeLevels();
}

void GlTexture::writeTopLevel(std::vector<std::uint8_t> texels) {
  topLevel_ = std::move(texels);
  glBindTexture(GL_TEXTURE_2D, name_);
  uploadTopLevel();
}

void GlTexture::uploadTopLevel() {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const DdsFormat order = format_.alpha ? DdsFormat::bgra8 : DdsFormat::bgrx8;
  std::vector<std::uint8_t> scratch;
  uploadTexels(format_.rgbaOnly, 0, order, width_, height_, topLevel_.data(), true, scratch);
  // Only the top level is ever written, yet minified sampling reads the lower ones: left
  // undefined (black on Mesa), they would darken whatever the texture covers in the distance.
  // They are made here rather than by the driver, whose first mipmap generation compiles
  // shaders for tens of milliseconds of start-up (measured on llvmpipe).
  std::uint32_t width = width_;
  std::uint32_t height = height_;
  std::vector<std::uint8_t> texels = topLevel_;
  for (GLint level = 1; level < levelCount_; ++level) {
    texels = halve(texels, width, height);
    width = std::max(1u, width / 2);
    height = std::max(1u, height / 2);
    uploadTexels(format_.rgbaOnly, level, order, width, height, texels.data(), true, scratch);
  }
}

HResult GlTexture::getSurfaceLevel(std::uint32_t level, std::unique_ptr<Surface>& surface) {
  // Only the top level is ever written by the program.
  if (level != 0) {
    return invalidCall;
  }
  // Each call makes a new surface with its own buffer and lock state.
  surface = std::make_unique<GlSurface>(*this);
  return okResult;
}

// Holds only a reference, so the texture must outlive the surface.
GlSurface::GlSurface(GlTexture& texture) : texture_(texture) {}

HResult GlSurface::lockRect(LockedRect& locked, std::uint32_t) {
  if (locked_) {
    return invalidCall;
  }
  // The buffer starts as zeros, not as the texture's present texels, so a caller has to write the
  // whole image. It is sized anew on each lock because unlockRect leaves the last level it made in
  // it.
  texels_.assign(std::size_t{texture_.width()} * texture_.height() * bytesPerTexel, 0);
  // Rows follow each other without padding: a width of 256 gives a pitch of 1024 bytes.
  locked.pitch = static_cast<std::int32_t>(texture_.width() * bytesPerTexel);
  locked.bits = texels_.data();
  locked_ = true;
  return okResult;
}

HResult GlSurface::unlockRect() {
  // Nothing was handed out, so nothing is handed over; the loader ignores the result.
  if (!locked_) {
    return okResult;
  }
  locked_ = false;
  texture_.writeTopLevel(std::move(texels_));
  texels_.clear();
  return okResult;
}

std::unique_ptr<GlTexture> createBlankTexture(std::uint32_t width, std::uint32_t height,
                                              std::uint32_t mipLevels, bool alpha,
                                              const GlFeatures& features,
                                              GlRestoreList& restoreList) {
  if (width == 0 || height == 0) {
    return nullptr;
  }
  const GLint fullChain = fullChainLength(width, height);
  const GLint levelCount =
      mipLevels == 0 ? fullChain : std::min(fullChain, static_cast<GLint>(mipLevels));
  auto texture =
      std::make_unique<GlTexture>(width, height, levelCount, TexelFormat{alpha, features.es},
                                  features, std::vector<std::uint8_t>{}, restoreList);
  texture->makeLevels();
  return texture;
}

std::unique_ptr<GlTexture> createDdsTexture(std::span<const std::uint8_t> file,
                                            const GlFeatures& features,
                                            GlRestoreList& restoreList) {
  const std::optional<DdsImage> image = readDds(file);
  if (!image) {
    return nullptr;
  }
  const DdsLevel& top = image->levels.front();
  const GLint levelCount = image->levels.size() == 1 ? fullChainLength(top.width, top.height)
                                                     : static_cast<GLint>(image->levels.size());
  const bool alpha = image->format != DdsFormat::bgrx8 && image->format != DdsFormat::rgbx8;
  auto texture = std::make_unique<GlTexture>(
      top.width, top.height, levelCount, TexelFormat{alpha, features.es}, features,
      std::vector<std::uint8_t>(file.begin(), file.end()), restoreList);
  if (!texture->makeLevels()) {
    return nullptr;
  }
  return texture;
}

}  // namespace rollwisp::gl
