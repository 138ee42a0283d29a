/*
 * Passes mesh queries, vertex locking and drawing straight on to ID3DXMesh.
 */
#include "d3dx_mesh.hpp"

namespace rollwisp::win32_d3d9 {

std::uint32_t D3dxMesh::numFaces() {
  return mesh_->GetNumFaces();
}

std::uint32_t D3dxMesh::numVertices() {
  return mesh_->GetNumVertices();
}

std::uint32_t D3dxMesh::numBytesPerVertex() {
  return mesh_->GetNumBytesPerVertex();
}

HResult D3dxMesh::lockVertexBuffer(std::uint32_t flags, void** data) {
  return mesh_->LockVertexBuffer(flags, data);
}

HResult D3dxMesh::unlockVertexBuffer() {
  return mesh_->UnlockVertexBuffer();
}

// Draws the faces whose attribute number equals subset, using the mesh's own buffers; textures and
// shaders must already be set.
HResult D3dxMesh::drawSubset(std::uint32_t subset) {
  return mesh_->DrawSubset(subset);
}

}  // namespace rollwisp::win32_d3d9
