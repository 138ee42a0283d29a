#pragma once
// Why the .x reader refused a file, named by the check that refused it.

namespace rollwisp {

enum class XFault {
  none,
  // Larger than maxXFileBytes.
  fileSize,
  // Not an uncompressed .x file of a known version with 32-bit floats.
  header,
  // A token where none of its kind may stand, or the end of the file inside an object.
  syntax,
  // A count of more values than the bytes left could hold.
  countPastData,
  // More than maxXVertices positions or normals in the file.
  fileVertices,
  // More than maxXCorners face corners in the file.
  fileCorners,
  // More than maxXObjects frames, meshes and references.
  objects,
  // Objects nested deeper than maxXDepth.
  depth,
  // A face of fewer than 3 corners.
  smallFace,
  // A corner that names no vertex, or no normal.
  indexOutOfRange,
  // Normals' faces unlike the mesh's, or texture coordinates not one per vertex.
  mismatch,
  // The assembled mesh would have more than maxXVertices vertices.
  meshVertices,
  // The assembled mesh would have more than maxMeshIndices triangle corners.
  meshIndices,
  // The file holds no triangle.
  noTriangles,
};

}  // namespace rollwisp
