#pragma once
// The device's resources: textures with their surfaces, vertex declarations and vertex buffers.
// The device and the effect reach the interfaces inside, since every resource the portable code
// hands back to them was made by this backend.

#include <d3d9.h>

#include "com_handle.hpp"
#include "gfx/graphics.hpp"

namespace rollwisp::win32_d3d9 {

class D3d9Surface final : public Surface {
 public:
  explicit D3d9Surface(IDirect3DSurface9* surface) : surface_(surface) {}
  HResult lockRect(LockedRect& locked, std::uint32_t flags) override;
  HResult unlockRect() override;

 private:
  ComHandle<IDirect3DSurface9> surface_;
};

class D3d9Texture final : public Texture {
 public:
  explicit D3d9Texture(IDirect3DTexture9* texture) : texture_(texture) {}
  HResult getSurfaceLevel(std::uint32_t level, std::unique_ptr<Surface>& surface) override;
  IDirect3DTexture9* get() const { return texture_.get(); }

 private:
  ComHandle<IDirect3DTexture9> texture_;
};

class D3d9VertexDeclaration final : public VertexDeclaration {
 public:
  explicit D3d9VertexDeclaration(IDirect3DVertexDeclaration9* declaration)
      : declaration_(declaration) {}
  IDirect3DVertexDeclaration9* get() const { return declaration_.get(); }

 private:
  ComHandle<IDirect3DVertexDeclaration9> declaration_;
};

class D3d9VertexBuffer final : public VertexBuffer {
 public:
  explicit D3d9VertexBuffer(IDirect3DVertexBuffer9* buffer) : buffer_(buffer) {}
  HResult lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) override;
  HResult unlock() override;
  IDirect3DVertexBuffer9* get() const { return buffer_.get(); }

 private:
  ComHandle<IDirect3DVertexBuffer9> buffer_;
};

// The interface inside a portable object, or null for none.
IDirect3DTexture9* d3dTexture(Texture* texture);
IDirect3DVertexDeclaration9* d3dDeclaration(VertexDeclaration* declaration);
IDirect3DVertexBuffer9* d3dBuffer(VertexBuffer* buffer);

}  // namespace rollwisp::win32_d3d9
