/*
 * Declares the device that the rest of the backend's objects come from: it owns the Direct3D
 * device, makes textures, buffers, meshes, effects and fonts from it, and draws with them. New
 * objects are returned through unique_ptr parameters, while the HResult tells how the call went.
 */
#pragma once
// IDirect3DDevice9, with the D3DX creation functions that take the device.

#include <d3d9.h>

#include "com_handle.hpp"
#include "gfx/graphics.hpp"

namespace rollwisp::win32_d3d9 {

// Declarations and buffers handed to the setters must have been created by this backend, since
// they are cast to its own wrappers to reach the interface inside.
class D3d9Device final : public GraphicsDevice {
 public:
  // Takes over the caller's reference without adding one, so the caller must not release the
  // pointer afterwards.
  explicit D3d9Device(IDirect3DDevice9* device) : device_(device) {}

  HResult getDeviceCaps(DeviceCaps& caps) override;
  HResult testCooperativeLevel() override;
  // The parameters go in and out: they return with the values that Direct3D settled on.
  HResult reset(PresentParameters& parameters) override;
  HResult clear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags,
                std::uint32_t color, float z, std::uint32_t stencil) override;
  HResult beginScene() override;
  HResult endScene() override;
  HResult present() override;
  // The elements must end with a marker entry whose stream is 0xFF, as no count is passed.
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
  // The effect and errors are filled independently, so look at errors even when no effect was
  // made.
  HResult createEffectFromFile(const char* path, std::uint32_t flags,
                               std::unique_ptr<Effect>& effect,
                               std::unique_ptr<MessageBuffer>& errors) override;
  HResult createFont(std::int32_t height, std::uint32_t width, std::uint32_t weight,
                     std::uint32_t mipLevels, bool italic, std::uint32_t charSet,
                     std::uint32_t outputPrecision, std::uint32_t quality,
                     std::uint32_t pitchAndFamily, const char* faceName,
                     std::unique_ptr<Font>& font) override;

 private:
  // Holds the one reference taken in the constructor and releases it when this object is
  // destroyed; the D3DX creation calls only borrow the pointer.
  ComHandle<IDirect3DDevice9> device_;
};

}  // namespace rollwisp::win32_d3d9
