/*
 * Keeps a mesh's vertices and indices in CPU memory and mirrors them into GL buffers. The
 * constructor and a later context loss both go through restore(), which fills the buffers from
 * data_. A lock hands out the CPU vertices, unlocking copies them to GL, and drawSubset() draws
 * what GL holds, so edits stay invisible until the unlock.
 */
#include "gl_mesh.hpp"

#include <cstddef>

#include "gl_vertex_layout.hpp"

namespace rollwisp::gl {

namespace {

const VertexElement meshElements[] = {
    {0, offsetof(MeshVertex, position), declTypeFloat3, declMethodDefault, declUsagePosition, 0},
    {0, offsetof(MeshVertex, normal), declTypeFloat3, declMethodDefault, declUsageNormal, 0},
    {0, offsetof(MeshVertex, texCoord), declTypeFloat2, declMethodDefault, declUsageTexCoord, 0},
};

}  // namespace

GlMesh::GlMesh(const GlFrameTarget& frame, MeshData data, GlRestoreList& restoreList)
    : frame_(frame), data_(std::move(data)), restoreEntry_(restoreList, *this) {
  // The class is final, so this virtual call from the constructor reaches the restore() below.
  restore();
}

// Overwrites the three names without deleting them, so the old ones must already have died with
// their context.
void GlMesh::restore() {
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.vertices.size() * sizeof(MeshVertex)),
               data_.vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it has to be made while vertexArray_ is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data_.indices.size() * sizeof(std::uint32_t)),
               data_.indices.data(), GL_STATIC_DRAW);
  bindVertexAttributes({std::begin(meshElements), std::end(meshElements)}, sizeof(MeshVertex), 0);
  glBindVertexArray(0);
}

GlMesh::~GlMesh() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

std::uint32_t GlMesh::numFaces() {
  return static_cast<std::uint32_t>(data_.indices.size() / 3);
}

std::uint32_t GlMesh::numVertices() {
  return static_cast<std::uint32_t>(data_.vertices.size());
}

std::uint32_t GlMesh::numBytesPerVertex() {
  return sizeof(MeshVertex);
}

// The pointer leads into data_ itself and covers all vertices; the flags are ignored. A second
// lock before the unlock is refused.
HResult GlMesh::lockVertexBuffer(std::uint32_t, void** data) {
  if (data == nullptr || locked_) {
    return invalidCall;
  }
  *data = data_.vertices.data();
  locked_ = true;
  return okResult;
}

HResult GlMesh::unlockVertexBuffer() {
  // Nothing was handed out, so nothing is handed over; the loader ignores the result.
  if (!locked_) {
    return okResult;
  }
  locked_ = false;
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The vector keeps its size, so the copy exactly fills the storage that restore() allocated.
  glBufferSubData(GL_ARRAY_BUFFER, 0,
                  static_cast<GLsizeiptr>(data_.vertices.size() * sizeof(MeshVertex)),
                  data_.vertices.data());
  return okResult;
}

HResult GlMesh::drawSubset(std::uint32_t subset) {
  if (subset != 0) {
    return invalidCall;
  }
  // With nowhere to draw, skipping the mesh counts as success.
  if (!frame_.drawable()) {
    return okResult;
  }
  glBindVertexArray(vertexArray_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(data_.indices.size()), GL_UNSIGNED_INT,
                 nullptr);
  glBindVertexArray(0);
  return okResult;
}

}  // namespace rollwisp::gl
