#pragma once
// A loaded .x mesh: a managed vertex buffer (CPU copy + GL buffer), an index buffer and the vertex
// array that feeds the effect's position, normal and texture coordinate inputs, all made again
// from the CPU copy after a lost context. Subset 0 is the whole mesh.

#include <cstdint>

#include "formats/mesh_data.hpp"
#include "gfx/graphics.hpp"
#include "gl_api.hpp"
#include "gl_frame_target.hpp"
#include "gl_restorable.hpp"

namespace rollwisp::gl {

class GlMesh final : public Mesh, public GlRestorable {
 public:
  GlMesh(const GlFrameTarget& frame, MeshData data, GlRestoreList& restoreList);
  ~GlMesh() override;
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  std::uint32_t numFaces() override;
  std::uint32_t numVertices() override;
  std::uint32_t numBytesPerVertex() override;
  HResult lockVertexBuffer(std::uint32_t flags, void** data) override;
  HResult unlockVertexBuffer() override;
  HResult drawSubset(std::uint32_t subset) override;
  void restore() override;

 private:
  const GlFrameTarget& frame_;
  MeshData data_;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  bool locked_ = false;
  GlRestoreEntry restoreEntry_;
};

}  // namespace rollwisp::gl
