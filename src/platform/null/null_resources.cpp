/*
 * Makes the resources behind the graphics interfaces and parses content files, so that bad content
 * is reported although nothing is drawn. Each file loader reads the bytes, passes them to the
 * reader of its format and keeps what callers can ask for later: a texture's size, a mesh's data
 * or an effect's techniques. An unreadable file or a failed parse ends in null. Locks hand out
 * pointers straight into the memory of the object that owns it, so unlocking has nothing to copy
 * and those pointers must not be used after the owner is gone.
 */
#include "null_resources.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/dds_reader.hpp"
#include "formats/effect_parser.hpp"
#include "formats/file_bytes.hpp"
#include "formats/x_mesh_reader.hpp"

namespace rollwisp::null {

namespace {

// Texels take this size whatever format was asked for or the file holds.
constexpr std::uint32_t texelBytes = 4;

// A view of its texture's texels, not a copy: it must not outlive the texture, and what is written
// through it is there for the next surface of the same texture.
class NullSurface final : public Surface {
 public:
  NullSurface(std::vector<std::uint8_t>& texels, std::int32_t pitch)
      : texels_(texels), pitch_(pitch) {}

  HResult lockRect(LockedRect& locked, std::uint32_t) override {
    locked.pitch = pitch_;
    locked.bits = texels_.data();
    return okResult;
  }
  HResult unlockRect() override { return okResult; }

 private:
  std::vector<std::uint8_t>& texels_;
  std::int32_t pitch_;
};

class NullTexture final : public Texture {
 public:
  // The width is widened before the multiplication; in 32 bits, 65536 x 65536 would wrap to 0 and
  // leave the texture without memory.
  NullTexture(std::uint32_t width, std::uint32_t height)
      : width_(width), texels_(static_cast<std::size_t>(width) * height * texelBytes) {}

  HResult getSurfaceLevel(std::uint32_t level, std::unique_ptr<Surface>& surface) override {
    // Only the top level exists, even when the file had more.
    if (level != 0) {
      return invalidCall;
    }
    // Rows follow each other without padding, so a width of 256 gives a pitch of 1024 bytes.
    surface =
        std::make_unique<NullSurface>(texels_, static_cast<std::int32_t>(width_ * texelBytes));
    return okResult;
  }

 private:
  std::uint32_t width_;
  std::vector<std::uint8_t> texels_;
};

class NullVertexDeclaration final : public VertexDeclaration {};

class NullVertexBuffer final : public VertexBuffer {
 public:
  explicit NullVertexBuffer(std::uint32_t length) : bytes_(length) {}

  HResult lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t) override {
    // Testing the offset first keeps the subtraction from going below 0. No lock state is kept, so
    // locking twice without an unlock succeeds, and a size of 0 is accepted even at the very end.
    if (data == nullptr || offset > bytes_.size() || size > bytes_.size() - offset) {
      return invalidCall;
    }
    *data = bytes_.data() + offset;
    return okResult;
  }
  HResult unlock() override { return okResult; }

 private:
  std::vector<std::uint8_t> bytes_;
};

class NullMesh final : public Mesh {
 public:
  explicit NullMesh(MeshData data) : data_(std::move(data)) {}

  // Three indices make a face: 36 indices are 12 faces.
  std::uint32_t numFaces() override { return static_cast<std::uint32_t>(data_.indices.size() / 3); }
  std::uint32_t numVertices() override { return static_cast<std::uint32_t>(data_.vertices.size()); }
  // This has to be the stride of the array that lockVertexBuffer hands out, as callers step
  // through the vertices with it.
  std::uint32_t numBytesPerVertex() override { return sizeof(MeshVertex); }
  HResult lockVertexBuffer(std::uint32_t, void** data) override {
    if (data == nullptr) {
      return invalidCall;
    }
    *data = data_.vertices.data();
    return okResult;
  }
  HResult unlockVertexBuffer() override { return okResult; }
  HResult drawSubset(std::uint32_t) override { return okResult; }

 private:
  MeshData data_;
};

class NullMessageBuffer final : public MessageBuffer {
 public:
  explicit NullMessageBuffer(std::string text) : text_(std::move(text)) {}

  const void* bufferPointer() override { return text_.c_str(); }
  // Counts the terminating zero that c_str supplies, so a text of 3 characters reports 4 bytes.
  std::uint32_t bufferSize() override { return static_cast<std::uint32_t>(text_.size() + 1); }

 private:
  std::string text_;
};

// Techniques as the file names them; every parameter name is taken, as nothing reads them.
class NullEffect final : public Effect {
 public:
  explicit NullEffect(std::vector<TechniqueSource> techniques)
      : techniques_(std::move(techniques)) {}

  // The handle is the address of the technique inside techniques_, which techniqueOf later looks
  // for; an unknown or null name gives null.
  EffectHandle getTechniqueByName(const char* name) override {
    for (const TechniqueSource& technique : techniques_) {
      if (name != nullptr && technique.name == name) {
        return reinterpret_cast<EffectHandle>(&technique);
      }
    }
    return nullptr;
  }
  // The first request for a name adds it and later ones find it again, so equal names share one
  // handle. A misspelt parameter is therefore not noticed here.
  EffectHandle getParameterByName(EffectHandle, const char* name) override {
    if (name == nullptr) {
      return nullptr;
    }
    for (const std::string& known : parameters_) {
      if (known == name) {
        return reinterpret_cast<EffectHandle>(&known);
      }
    }
    return reinterpret_cast<EffectHandle>(&parameters_.emplace_back(name));
  }
  // A handle that is not one of this effect's techniques is refused and the current technique
  // stays selected.
  HResult setTechnique(EffectHandle handle) override {
    const TechniqueSource* technique = techniqueOf(handle);
    if (technique == nullptr) {
      return invalidCall;
    }
    current_ = technique;
    return okResult;
  }
  HResult setMatrix(EffectHandle parameter, const Matrix4&) override { return set(parameter); }
  HResult setValue(EffectHandle parameter, const void*, std::uint32_t) override {
    return set(parameter);
  }
  HResult setFloat(EffectHandle parameter, float) override { return set(parameter); }
  HResult setTexture(EffectHandle parameter, Texture*) override { return set(parameter); }
  HResult begin(std::uint32_t& passCount, std::uint32_t) override {
    // No technique is selected by default, so setTechnique must have succeeded before.
    if (current_ == nullptr) {
      return invalidCall;
    }
    passCount = static_cast<std::uint32_t>(current_->passes.size());
    return okResult;
  }
  HResult beginPass(std::uint32_t pass) override {
    // Passes count from 0: with 2 passes, 0 and 1 are accepted and 2 is refused. Whether begin was
    // called is not tracked.
    return current_ != nullptr && pass < current_->passes.size() ? okResult : invalidCall;
  }
  HResult endPass() override { return okResult; }
  HResult end() override { return okResult; }
  HResult onLostDevice() override { return okResult; }
  HResult onResetDevice() override { return okResult; }

 private:
  // Compares addresses without reading through the handle, so a null handle or one from another
  // effect simply finds nothing.
  const TechniqueSource* techniqueOf(EffectHandle handle) const {
    for (const TechniqueSource& technique : techniques_) {
      if (reinterpret_cast<EffectHandle>(&technique) == handle) {
        return &technique;
      }
    }
    return nullptr;
  }
  // Shared by all the setters: the value is dropped and only a null handle fails, which is what
  // getParameterByName gives for a null name.
  static HResult set(EffectHandle parameter) {
    return parameter != nullptr ? okResult : invalidCall;
  }

  // Technique handles and current_ point into this vector, so it must not grow or be replaced
  // after construction.
  std::vector<TechniqueSource> techniques_;
  // Stable addresses: a handle stays valid for the effect's life.
  std::deque<std::string> parameters_;
  const TechniqueSource* current_ = nullptr;
};

class NullFont final : public Font {
 public:
  explicit NullFont(std::int32_t lineHeight) : lineHeight_(lineHeight) {}

  std::int32_t drawText(const char* text, std::int32_t count, Rect&, std::uint32_t,
                        std::uint32_t) override {
    if (text == nullptr) {
      return 0;
    }
    // A negative count means that the text runs to its terminating zero; otherwise exactly count
    // characters are looked at, and the text must be that long.
    const std::string_view shown = count < 0
                                       ? std::string_view(text)
                                       : std::string_view(text, static_cast<std::size_t>(count));
    // Starts at 1, so empty text still has the height of a line. At a line height of 16, two lines
    // parted by one line break return 32; the rectangle is neither used for wrapping nor changed.
    std::int32_t lines = 1;
    for (const char c : shown) {
      lines += c == '\n' ? 1 : 0;
    }
    return lines * lineHeight_;
  }
  HResult onLostDevice() override { return okResult; }
  HResult onResetDevice() override { return okResult; }

 private:
  std::int32_t lineHeight_;
};

}  // namespace

std::unique_ptr<Texture> makeTexture(std::uint32_t width, std::uint32_t height) {
  return width > 0 && height > 0 ? std::make_unique<NullTexture>(width, height) : nullptr;
}

std::unique_ptr<Texture> loadTexture(const char* path) {
  const std::optional<std::vector<std::uint8_t>> bytes = readFileBytes(path);
  const std::optional<DdsImage> image = bytes ? readDds(*bytes) : std::nullopt;
  if (!image) {
    return nullptr;
  }
  // Only the first level's size is taken over; the texels start as zeros instead of the picture in
  // the file.
  return makeTexture(image->levels.front().width, image->levels.front().height);
}

std::unique_ptr<VertexBuffer> makeVertexBuffer(std::uint32_t length) {
  return length > 0 ? std::make_unique<NullVertexBuffer>(length) : nullptr;
}

std::unique_ptr<VertexDeclaration> makeVertexDeclaration() {
  return std::make_unique<NullVertexDeclaration>();
}

std::unique_ptr<Mesh> loadMesh(const char* path) {
  const std::optional<std::vector<std::uint8_t>> bytes = readFileBytes(path);
  std::optional<MeshData> data = bytes ? readXMesh(*bytes) : std::nullopt;
  // The data is moved into the mesh, which then owns the vertices that its locks expose.
  return data ? std::make_unique<NullMesh>(std::move(*data)) : nullptr;
}

std::unique_ptr<Effect> loadEffect(const char* path, std::unique_ptr<MessageBuffer>& errors) {
  const std::optional<std::vector<std::uint8_t>> bytes = readFileBytes(path, maxEffectFileBytes);
  if (!bytes) {
    return nullptr;
  }
  const std::string text(bytes->begin(), bytes->end());
  EffectParseResult parsed = parseEffect(text, path);
  // The file was read but is not a valid effect: the parser's message goes to the caller, and the
  // null result marks the failure.
  if (!parsed.effect) {
    errors = std::make_unique<NullMessageBuffer>(std::move(parsed.error));
    return nullptr;
  }
  return std::make_unique<NullEffect>(std::move(parsed.effect->techniques));
}

// The sign of the height is dropped: -16 and 16 both give lines of 16 pixels, and 0 gives 1.
std::unique_ptr<Font> makeFont(std::int32_t height) {
  // Nothing is drawn, but the shell reads a line height of at least one pixel.
  return std::make_unique<NullFont>(std::max(1, std::abs(height)));
}

}  // namespace rollwisp::null
