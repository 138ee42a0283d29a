#include "x_mesh_reader.hpp"

#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>

namespace rollwisp::sdl_gl {

namespace {

// The importer turns the file into right-handed data; converting back to left-handed undoes
// exactly that (axis, texture v and winding), so the output matches the file. Frame transforms
// are baked in, as the whole file forms one mesh.
constexpr unsigned importFlags = aiProcess_ConvertToLeftHanded | aiProcess_Triangulate |
                                 aiProcess_JoinIdenticalVertices | aiProcess_PreTransformVertices |
                                 aiProcess_SortByPType;

bool appendMesh(const aiMesh& mesh, MeshData& data) {
  const auto base = static_cast<std::uint32_t>(data.vertices.size());
  for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
    MeshVertex vertex{};
    const aiVector3D& position = mesh.mVertices[i];
    vertex.position[0] = position.x;
    vertex.position[1] = position.y;
    vertex.position[2] = position.z;
    if (mesh.mNormals != nullptr) {
      vertex.normal[0] = mesh.mNormals[i].x;
      vertex.normal[1] = mesh.mNormals[i].y;
      vertex.normal[2] = mesh.mNormals[i].z;
    }
    if (mesh.mTextureCoords[0] != nullptr) {
      vertex.texCoord[0] = mesh.mTextureCoords[0][i].x;
      vertex.texCoord[1] = mesh.mTextureCoords[0][i].y;
    }
    data.vertices.push_back(vertex);
  }
  for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
    const aiFace& face = mesh.mFaces[f];
    // Points and lines left over after triangulation are not drawable as a ball.
    if (face.mNumIndices != 3) {
      continue;
    }
    for (unsigned k = 0; k < 3; ++k) {
      if (face.mIndices[k] >= mesh.mNumVertices) {
        return false;
      }
      data.indices.push_back(base + face.mIndices[k]);
    }
  }
  return true;
}

}  // namespace

std::optional<MeshData> readXMesh(const char* path) {
  if (path == nullptr) {
    return std::nullopt;
  }
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(path, importFlags);
  if (scene == nullptr || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0) {
    return std::nullopt;
  }
  MeshData data;
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    if (!appendMesh(*scene->mMeshes[m], data)) {
      return std::nullopt;
    }
  }
  if (data.indices.empty()) {
    return std::nullopt;
  }
  return data;
}

}  // namespace rollwisp::sdl_gl
