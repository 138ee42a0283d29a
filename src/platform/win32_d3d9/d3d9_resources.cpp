/*
 * Forwards locking to surfaces and vertex buffers, and unwraps portable resources for the device
 * and the effect. Memory from a lock is valid only until the matching unlock.
 */
#include "d3d9_resources.hpp"

namespace rollwisp::win32_d3d9 {

HResult D3d9Surface::lockRect(LockedRect& locked, std::uint32_t flags) {
  D3DLOCKED_RECT rect{};
  // The null rectangle locks the whole surface. Rows are pitch bytes apart, which can exceed the
  // visible width: with a pitch of 512, row 3 starts at byte 1536.
  const HRESULT result = surface_->LockRect(&rect, nullptr, flags);
  locked.pitch = rect.Pitch;
  locked.bits = rect.pBits;
  return result;
}

HResult D3d9Surface::unlockRect() {
  return surface_->UnlockRect();
}

HResult D3d9Texture::getSurfaceLevel(std::uint32_t level, std::unique_ptr<Surface>& surface) {
  IDirect3DSurface9* created = nullptr;
  // Direct3D adds a reference for the surface it returns, and the wrapper gives that one back.
  const HRESULT result = texture_->GetSurfaceLevel(level, &created);
  if (created != nullptr) {
    surface = std::make_unique<D3d9Surface>(created);
  }
  return result;
}

HResult D3d9VertexBuffer::lock(std::uint32_t offset, std::uint32_t size, void** data,
                               std::uint32_t flags) {
  return buffer_->Lock(offset, size, data, flags);
}

HResult D3d9VertexBuffer::unlock() {
  return buffer_->Unlock();
}

// The cast is unchecked, and the pointer returned is borrowed, with no reference added.
IDirect3DTexture9* d3dTexture(Texture* texture) {
  return texture == nullptr ? nullptr : static_cast<D3d9Texture*>(texture)->get();
}

IDirect3DVertexDeclaration9* d3dDeclaration(VertexDeclaration* declaration) {
  return declaration == nullptr ? nullptr : static_cast<D3d9VertexDeclaration*>(declaration)->get();
}

IDirect3DVertexBuffer9* d3dBuffer(VertexBuffer* buffer) {
  return buffer == nullptr ? nullptr : static_cast<D3d9VertexBuffer*>(buffer)->get();
}

}  // namespace rollwisp::win32_d3d9
