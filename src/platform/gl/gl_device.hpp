#pragma once
// The rendering device: one OpenGL 3.3 core context on the device window, drawing into a back
// buffer that present shows in the window: the window's own framebuffer when single-sampled,
// otherwise an offscreen multisampled one. A context that is lost makes the device lost; once it
// is back, the device awaits a reset, which makes every object made on it again.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "gfx/graphics.hpp"
#include "gl_api.hpp"
#include "gl_display.hpp"
#include "gl_features.hpp"
#include "gl_frame_target.hpp"
#include "gl_render_targets.hpp"
#include "gl_restorable.hpp"
#include "gl_window.hpp"

namespace rollwisp::gl {

class GlVertexDeclaration;
class GlVertexBuffer;

class GlDevice final : public GraphicsDevice {
 public:
  // Takes the window's context, current by now, and draws with what it offers (detectGlFeatures
  // on it); fails (null, and says why in cause) when the back buffer cannot be built. The
  // parameters come back with the back buffer's size. Fonts come from the display, which outlives
  // the device.
  static std::unique_ptr<GlDevice> create(std::unique_ptr<GlWindow> window,
                                          PresentParameters& parameters, GlDisplay& display,
                                          const GlFeatures& features, std::string& cause);
  ~GlDevice() override;
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  HResult getDeviceCaps(DeviceCaps& caps) override;
  HResult testCooperativeLevel() override;
  HResult reset(PresentParameters& parameters) override;
  HResult clear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags,
                std::uint32_t color, float z, std::uint32_t stencil) override;
  HResult beginScene() override;
  HResult endScene() override;
  HResult present() override;
  HResult createVertexDeclaration(const VertexElement* elements,
                                  std::unique_ptr<VertexDeclaration>& declaration) override;
  HResult createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                             Pool pool, std::unique_ptr<VertexBuffer>& buffer) override;
  HResult setVertexDeclaration(VertexDeclaration* declaration) override;
  HResult setStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                          std::uint32_t stride) override;
  HResult drawPrimitive(std::uint32_t primitiveType, std::uint32_t startVertex,
                        std::uint32_t primitiveCount) override;
  HResult drawPrimitiveUp(std::uint32_t primitiveType, std::uint32_t primitiveCount,
                          const void* vertexData, std::uint32_t vertexStride) override;
  HResult createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels,
                        std::uint32_t usage, Format format, Pool pool,
                        std::unique_ptr<Texture>& texture) override;
  HResult createTextureFromFile(const char* path, std::unique_ptr<Texture>& texture) override;
  HResult loadMeshFromX(const char* path, std::uint32_t options,
                        std::unique_ptr<Mesh>& mesh) override;
  HResult createEffectFromFile(const char* path, std::uint32_t flags,
                               std::unique_ptr<Effect>& effect,
                               std::unique_ptr<MessageBuffer>& errors) override;
  HResult createFont(std::int32_t height, std::uint32_t width, std::uint32_t weight,
                     std::uint32_t mipLevels, bool italic, std::uint32_t charSet,
                     std::uint32_t outputPrecision, std::uint32_t quality,
                     std::uint32_t pitchAndFamily, const char* faceName,
                     std::unique_ptr<Font>& font) override;

  // The back buffer and how it reaches the window.
  const GlRenderTargets& renderTargets() const { return targets_; }

 private:
  GlDevice(std::unique_ptr<GlWindow> window, const PresentParameters& parameters,
           GlDisplay& display, const GlFeatures& features);
  bool minimised() const;
  // Builds the back buffer and writes its size into the parameters.
  bool buildTargets(PresentParameters& parameters);
  // The device's own GL objects and state, in a new context.
  void makeContextObjects();
  // The context was lost and given back since the objects were made.
  bool contextRenewed() const;

  std::unique_ptr<GlWindow> window_;
  GlDisplay& display_;
  GlFeatures features_;
  GlRestoreList restorables_;
  // The context's generation that the objects were made in.
  std::uint32_t generation_ = 0;
  PresentParameters built_;
  PresentParameters requested_;
  GlRenderTargets targets_;
  GlFrameTarget frame_;
  bool inScene_ = false;
  // The depth-stencil buffer was discarded at the last present and no stencil value set since.
  bool stencilUndefined_ = false;
  GLuint streamArray_ = 0;
  // Refilled by every drawPrimitiveUp.
  GLuint userVertices_ = 0;
  GlVertexDeclaration* declaration_ = nullptr;
  GlVertexBuffer* stream_ = nullptr;
  std::uint32_t streamOffset_ = 0;
  std::uint32_t streamStride_ = 0;
};

}  // namespace rollwisp::gl
