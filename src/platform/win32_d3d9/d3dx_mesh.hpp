/*
 * Declares the owner of a D3DX mesh, giving access to its vertices and drawing.
 */
#pragma once
// ID3DXMesh behind the portable mesh.

#include <d3dx9.h>

#include "com_handle.hpp"
#include "gfx/graphics.hpp"

namespace rollwisp::win32_d3d9 {

class D3dxMesh final : public Mesh {
 public:
  explicit D3dxMesh(ID3DXMesh* mesh) : mesh_(mesh) {}
  std::uint32_t numFaces() override;
  std::uint32_t numVertices() override;
  std::uint32_t numBytesPerVertex() override;
  // The locked block spans numVertices times numBytesPerVertex: 100 vertices of 32 bytes make
  // 3200. Unlock before drawing.
  HResult lockVertexBuffer(std::uint32_t flags, void** data) override;
  HResult unlockVertexBuffer() override;
  HResult drawSubset(std::uint32_t subset) override;

 private:
  ComHandle<ID3DXMesh> mesh_;
};

}  // namespace rollwisp::win32_d3d9
