/*
 * Builds the text of a mesh file in one string: positions and faces first, then normals with their
 * own face list, then texture coordinates. Each list starts with its count, and its elements are
 * parted by commas and closed by a semicolon. Vertex order ties the sections together, so all
 * three loops must walk the vertices in the same order.
 */
#include "x_writer.hpp"

#include <cmath>
#include <cstdio>

namespace rollwisp::tools {

namespace {

std::string number(double value) {
  // Values that round to zero are written as plain zero, never as "-0.000000".
  if (std::fabs(value) < 0.0000005) {
    value = 0.0;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// Separator after element `index` of a list of `count`: a comma, or a semicolon for the last.
const char* listEnd(std::size_t index, std::size_t count) {
  return index + 1 == count ? ";" : ",";
}

void appendFaces(std::string& out, const TriangleMesh& mesh, const std::string& indent) {
  out += indent + std::to_string(mesh.faces.size()) + ";\n";
  for (std::size_t i = 0; i < mesh.faces.size(); ++i) {
    const auto& face = mesh.faces[i];
    // The leading 3 is the number of corners. The separator comes on top of the face's own
    // semicolon, so a middle face reads "3;0,1,2;," and the last one ends in ";;".
    out += indent + "3;" + std::to_string(face[0]) + "," + std::to_string(face[1]) + "," +
           std::to_string(face[2]) + ";" + listEnd(i, mesh.faces.size()) + "\n";
  }
}

}  // namespace

std::string encodeX(const TriangleMesh& mesh, const std::string& meshName) {
  const std::size_t count = mesh.vertices.size();
  std::string out = "xof 0303txt 0032\n\nMesh " + meshName + " {\n";
  out += "  " + std::to_string(count) + ";\n";
  for (std::size_t i = 0; i < count; ++i) {
    const auto& p = mesh.vertices[i].position;
    out += "  " + number(p[0]) + ";" + number(p[1]) + ";" + number(p[2]) + ";" + listEnd(i, count) +
           "\n";
  }
  appendFaces(out, mesh, "  ");

  out += "\n  MeshNormals {\n    " + std::to_string(count) + ";\n";
  for (std::size_t i = 0; i < count; ++i) {
    const auto& n = mesh.vertices[i].normal;
    out += "    " + number(n[0]) + ";" + number(n[1]) + ";" + number(n[2]) + ";" +
           listEnd(i, count) + "\n";
  }
  // Normals are stored one per vertex in vertex order, so the same indices serve here.
  appendFaces(out, mesh, "    ");
  out += "  }\n";

  out += "\n  MeshTextureCoords {\n    " + std::to_string(count) + ";\n";
  for (std::size_t i = 0; i < count; ++i) {
    const auto& t = mesh.vertices[i].texCoord;
    out += "    " + number(t[0]) + ";" + number(t[1]) + ";" + listEnd(i, count) + "\n";
  }
  out += "  }\n}\n";
  return out;
}

}  // namespace rollwisp::tools
