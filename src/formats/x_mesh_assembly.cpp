/*
 * Walks the frame tree from the root down, carrying the combined matrix, and appends every mesh it
 * meets, whether defined in a frame or referred to by name, to one growing vertex and index list.
 * Each mesh is appended whole before the next starts, because its indices are offset by the vertex
 * count at that moment. The first mesh that would pass a limit stops the whole walk and leaves its
 * fault behind. Corner indices, face sizes and the match between normals' faces and mesh faces are
 * taken as the parser checked them; nothing here tests them again.
 */
#include "formats/x_mesh_assembly.hpp"

#include <limits>
#include <unordered_map>

namespace rollwisp {

namespace {

// Marks a vertex that no corner has used yet. A mesh has at most maxXVertices normals, so no real
// index reaches this value.
constexpr std::uint32_t noNormal = std::numeric_limits<std::uint32_t>::max();

// Points move by the whole affine transform, normals by its inverse transpose, which keeps them
// perpendicular to the surface under any scale.
struct Placement {
  Matrix4 transform;
  Vector3 normalRows[3];

  explicit Placement(const Matrix4& m) : transform(m) {
    const Vector3 rows[3] = {{m.m[0][0], m.m[0][1], m.m[0][2]},
                             {m.m[1][0], m.m[1][1], m.m[1][2]},
                             {m.m[2][0], m.m[2][1], m.m[2][2]}};
    // The cofactors are the inverse transpose times the determinant.
    normalRows[0] = cross(rows[1], rows[2]);
    normalRows[1] = cross(rows[2], rows[0]);
    normalRows[2] = cross(rows[0], rows[1]);
    const float determinant = dot(rows[0], normalRows[0]);
    // A scale of (2, 1, 1) has determinant 2 and ends with rows (0.5, 0, 0), (0, 1, 0), (0, 0, 1).
    // A flattening matrix has determinant 0 and keeps the undivided cofactors, which avoids a
    // division by zero.
    if (determinant != 0.0f) {
      for (Vector3& row : normalRows) {
        row = row * (1.0f / determinant);
      }
    }
  }

  // Points are row vectors: the translation is the fourth row, and the fourth column is not read.
  Vector3 point(const Vector3& p) const {
    const auto& m = transform.m;
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
  }

  // The result is not brought back to unit length.
  Vector3 normal(const Vector3& n) const {
    return normalRows[0] * n.x + normalRows[1] * n.y + normalRows[2] * n.z;
  }
};

// Faces have 3 corners or more.
std::size_t triangleCorners(const XFaces& faces) {
  std::size_t corners = 0;
  for (const std::uint32_t size : faces.sizes) {
    // Widened before multiplying, so a huge face cannot overflow 32 bits. A triangle and a
    // pentagon give 3 + 9 = 12.
    corners += 3 * (std::size_t{size} - 2);
  }
  return corners;
}

void store(const Vector3& v, float (&out)[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

class Assembler {
 public:
  explicit Assembler(const XFile& file) : file_(file) {}

  // Own meshes come first, then references, then children, which fixes the vertex order of the
  // result. The recursion is bounded by the parser's maxXDepth.
  bool addFrame(const XFrame& frame, const Matrix4& parent) {
    Matrix4 world;
    matrixMultiply(world, frame.transform, parent);
    const Placement placement(world);
    for (const std::size_t mesh : frame.meshes) {
      if (!addMesh(file_.meshes[mesh], placement)) {
        return false;
      }
    }
    // A reference to anything but a mesh places nothing.
    for (const std::string& name : frame.references) {
      const auto found = file_.meshesByName.find(name);
      if (found != file_.meshesByName.end() && !addMesh(file_.meshes[found->second], placement)) {
        return false;
      }
    }
    for (const XFrame& child : frame.children) {
      if (!addFrame(child, world)) {
        return false;
      }
    }
    return true;
  }

  // Moves the mesh out, so it can be taken only once.
  MeshData result() { return std::move(data_); }
  XFault fault() const { return fault_; }

 private:
  bool fail(XFault fault) {
    fault_ = fault;
    return false;
  }

  bool addMesh(const XMesh& mesh, const Placement& placement) {
    const std::size_t corners = triangleCorners(mesh.faces);
    // Subtracting from the limit cannot wrap, as the list never grows past it.
    if (corners > maxMeshIndices - data_.indices.size()) {
      return fail(XFault::meshIndices);
    }
    if (mesh.positions.size() > maxXVertices - data_.vertices.size()) {
      return fail(XFault::meshVertices);
    }
    const std::size_t base = data_.vertices.size();
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
      MeshVertex vertex{};
      store(placement.point(mesh.positions[v]), vertex.position);
      if (!mesh.texCoords.empty()) {
        vertex.texCoord[0] = mesh.texCoords[v][0];
        vertex.texCoord[1] = mesh.texCoords[v][1];
      }
      data_.vertices.push_back(vertex);
    }

    // Output vertex of each corner: the file's vertex with the normal of its first use, or a
    // repeat of it for every other normal it is used with.
    std::vector<std::uint32_t> cornerVertices(mesh.faces.corners.size());
    // Say vertex 5 is used with normals 2, 7, 2, 7: normal 2 goes into the vertex itself, the
    // first 7 adds a repeat, and the later corners find both again. Normals are compared by index,
    // so equal vectors at different indices still split a vertex.
    std::vector<std::uint32_t> firstNormal(mesh.positions.size(), noNormal);
    std::unordered_map<std::uint64_t, std::uint32_t> repeats;
    const bool hasNormals = !mesh.normals.empty();
    for (std::size_t c = 0; c < cornerVertices.size(); ++c) {
      const std::uint32_t v = mesh.faces.corners[c];
      cornerVertices[c] = static_cast<std::uint32_t>(base + v);
      if (!hasNormals) {
        continue;
      }
      const std::uint32_t n = mesh.normalFaces.corners[c];
      if (firstNormal[v] == noNormal) {
        firstNormal[v] = n;
        store(placement.normal(mesh.normals[n]), data_.vertices[base + v].normal);
      } else if (firstNormal[v] != n) {
        // The key holds the vertex in its upper half and the normal in its lower, so no two pairs
        // collide. The value is the index the repeat will get when it is pushed below.
        const auto [repeat, added] = repeats.try_emplace(
            std::uint64_t{v} << 32 | n, static_cast<std::uint32_t>(data_.vertices.size()));
        if (added) {
          if (data_.vertices.size() == maxXVertices) {
            return fail(XFault::meshVertices);
          }
          MeshVertex vertex = data_.vertices[base + v];
          store(placement.normal(mesh.normals[n]), vertex.normal);
          data_.vertices.push_back(vertex);
        }
        cornerVertices[c] = repeat->second;
      }
    }

    std::size_t start = 0;
    for (const std::uint32_t size : mesh.faces.sizes) {
      for (std::uint32_t k = 2; k < size; ++k) {
        // A face a, b, c, d gives the triangles a, b, c and a, c, d, which keeps its winding.
        data_.indices.push_back(cornerVertices[start]);
        data_.indices.push_back(cornerVertices[start + k - 1]);
        data_.indices.push_back(cornerVertices[start + k]);
      }
      start += size;
    }
    return true;
  }

  const XFile& file_;
  MeshData data_;
  XFault fault_ = XFault::none;
};

}  // namespace

std::optional<MeshData> assembleXMesh(const XFile& file, XFault* fault) {
  Assembler assembler(file);
  const bool assembled = assembler.addFrame(file.root, identityMatrix());
  if (fault != nullptr) {
    *fault = assembler.fault();
  }
  if (!assembled) {
    return std::nullopt;
  }
  return assembler.result();
}

}  // namespace rollwisp
