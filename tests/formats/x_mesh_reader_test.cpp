/*
 * Checks how readXMesh turns a DirectX .x file, text or binary, into one list of vertices and one
 * of indices, and with which XFault it refuses a file. The inputs are texts written out here,
 * files built by helpers, and the committed ball, which is found from the repository root as
 * working directory. They reach the reader through read, which hands back the mesh, or faultOf,
 * which hands back the reason. The earlier tests compare geometry, winding, frames and normals
 * with worked values; the later ones go to the reader's limits and through damaged files.
 */
#include "formats/x_mesh_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ball_mesh.hpp"
#include "formats/file_bytes.hpp"
#include "formats/x_file_parser.hpp"
#include "formats/x_mesh_assembly.hpp"
#include "support/guarded_bytes.hpp"
#include "support/x_files.hpp"

namespace rollwisp {

// Names the check in a failed expectation.
void PrintTo(XFault fault, std::ostream* out) {
  *out << "XFault " << static_cast<int>(fault);
}

namespace {

// Two faces that share an edge; the second vertex of the file is the third corner of face 0, so a
// flipped winding or a mirrored axis shows.
constexpr const char* twoTriangles = R"(xof 0303txt 0032

Mesh pair {
  4;
  0.0;0.0;0.0;,
  1.0;0.0;0.0;,
  0.0;1.0;2.0;,
  1.0;1.0;3.0;;
  2;
  3;0,2,1;,
  3;1,2,3;;
  MeshNormals {
    4;
    0.0;0.0;-1.0;,
    0.0;0.0;-1.0;,
    0.0;0.6;-0.8;,
    0.0;0.6;-0.8;;
    2;
    3;0,2,1;,
    3;1,2,3;;
  }
  MeshTextureCoords {
    4;
    0.0;0.0;,
    1.0;0.0;,
    0.0;0.25;,
    1.0;1.0;;
  }
}
)";

// Read where memory ends with the file, so that a read past its end faults in any build.
std::optional<MeshData> read(std::string_view text) {
  // The bytes belong to this local object and are gone when the function returns, so the mesh must
  // own its data and not point into the file.
  const GuardedBytes file({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  return readXMesh(file.bytes());
}

// Why the reader refused the file; none when it read a mesh.
XFault faultOf(std::string_view text) {
  // Starts at a value other than none, so a file that loads passes a check for none only if the
  // reader itself has set it.
  XFault fault = XFault::syntax;
  const GuardedBytes file({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  readXMesh(file.bytes(), &fault);
  return fault;
}

std::string committedBall() {
  // A file that cannot be read becomes an empty string. The reader refuses that, so the tests that
  // use the ball fail at their first check instead of running on nothing.
  const auto bytes = readFileBytes("Content/Models/ball.x");
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::vector<std::uint32_t> faceList(const tools::TriangleMesh& mesh) {
  // The layout of a face list in the file: the number of faces, then for each face its corner
  // count and its indices. A single face 0, 2, 1 becomes 1, 3, 0, 2, 1.
  std::vector<std::uint32_t> list{static_cast<std::uint32_t>(mesh.faces.size())};
  for (const auto& face : mesh.faces) {
    list.insert(list.end(), {3, face[0], face[1], face[2]});
  }
  return list;
}

// The generator's ball as a binary file: one list for each member.
std::string binaryBall(const tools::TriangleMesh& mesh) {
  const auto count = static_cast<std::uint32_t>(mesh.vertices.size());
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<float> texCoords;
  for (const tools::MeshVertex& v : mesh.vertices) {
    positions.insert(positions.end(), v.position.begin(), v.position.end());
    normals.insert(normals.end(), v.normal.begin(), v.normal.end());
    texCoords.insert(texCoords.end(), v.texCoord.begin(), v.texCoord.end());
  }
  BinaryX x;
  x.name("Mesh");
  // The second name is the object's own name after its type; it may be left out, as in the small
  // binary mesh further down.
  x.name("ball");
  x.open();
  x.integers({count});
  x.floats(positions);
  x.integers(faceList(mesh));
  x.name("MeshNormals");
  x.open();
  x.integers({count});
  x.floats(normals);
  // The normals use the same face list as the positions, so each vertex has exactly one normal.
  // The reader then has no reason to repeat a vertex, and the generator's order can be compared
  // index by index.
  x.integers(faceList(mesh));
  x.close();
  x.name("MeshTextureCoords");
  x.open();
  x.integers({count});
  x.floats(texCoords);
  x.close();
  x.close();
  return x.bytes;
}

TEST(XMeshReaderTest, KeepsTheFilesCoordinatesTextureCoordinatesAndWinding) {
  const std::optional<MeshData> mesh = read(twoTriangles);
  ASSERT_TRUE(mesh.has_value());
  struct Expected {
    float position[3];
    float normal[3];
    float texCoord[2];
  };
  // In the order of the file's vertices. The texture coordinate 0.25 would read 0.75 if the reader
  // flipped that axis, and the unequal z values 2 and 3 would show a changed sign.
  const Expected file[] = {{{0, 0, 0}, {0, 0, -1}, {0, 0}},
                           {{1, 0, 0}, {0, 0, -1}, {1, 0}},
                           {{0, 1, 2}, {0, 0.6f, -0.8f}, {0, 0.25f}},
                           {{1, 1, 3}, {0, 0.6f, -0.8f}, {1, 1}}};
  const int faces[2][3] = {{0, 2, 1}, {1, 2, 3}};
  ASSERT_EQ(mesh->indices.size(), 6u);
  for (int f = 0; f < 2; ++f) {
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE("face " + std::to_string(f) + " corner " + std::to_string(k));
      // Goes through the index list, so what is compared is the vertex that each corner ends up
      // with, whatever place it has in the list. at() throws on an index that is out of range,
      // where [] would read past the vertices.
      const MeshVertex& got = mesh->vertices.at(mesh->indices[static_cast<std::size_t>(f * 3 + k)]);
      const Expected& want = file[faces[f][k]];
      for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(got.position[i], want.position[i]);
        EXPECT_FLOAT_EQ(got.normal[i], want.normal[i]);
      }
      EXPECT_FLOAT_EQ(got.texCoord[0], want.texCoord[0]);
      EXPECT_FLOAT_EQ(got.texCoord[1], want.texCoord[1]);
    }
  }
}

// The committed ball and its binary form both load to the generator's own vertices, in its order,
// and to its triangles. The text holds six decimals, so it matches to their rounding.
TEST(XMeshReaderTest, BallLoadsToTheGeneratorsVerticesAndTriangles) {
  const tools::TriangleMesh ball = tools::makeBallMesh(tools::ballRadius, 16, 16);
  struct Form {
    const char* name;
    std::string bytes;
    float tolerance;
  };
  // Binary floats are stored bit for bit, so that form must match exactly.
  const Form forms[] = {{"committed text file", committedBall(), 4e-6f},
                        {"binary", binaryBall(ball), 0.0f}};
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    const std::optional<MeshData> mesh = read(form.bytes);
    ASSERT_TRUE(mesh.has_value());
    ASSERT_EQ(mesh->vertices.size(), ball.vertices.size());
    // The generator's values as the file's floats hold them.
    const auto near = [&form](float got, double want) {
      // The wanted value is rounded to float first. Compared as a double, it could differ from its
      // own rounded copy, which a tolerance of zero would refuse.
      return std::fabs(got - static_cast<float>(want)) <= form.tolerance;
    };
    for (std::size_t i = 0; i < ball.vertices.size(); ++i) {
      const tools::MeshVertex& want = ball.vertices[i];
      const MeshVertex& got = mesh->vertices[i];
      // One flag gathers the eight comparisons of a vertex, so a wrong vertex gives one message
      // with its number.
      bool same =
          near(got.texCoord[0], want.texCoord[0]) && near(got.texCoord[1], want.texCoord[1]);
      for (int k = 0; k < 3; ++k) {
        same =
            same && near(got.position[k], want.position[k]) && near(got.normal[k], want.normal[k]);
      }
      ASSERT_TRUE(same) << "vertex " << i;
    }
    ASSERT_EQ(mesh->indices.size(), 3 * ball.faces.size());
    for (std::size_t f = 0; f < ball.faces.size(); ++f) {
      for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_EQ(mesh->indices[3 * f + k], ball.faces[f][k]) << "face " << f;
      }
    }
  }
}

TEST(XMeshReaderTest, ShippedBallFacesOutwardsWithClockwiseFrontFaces) {
  const std::optional<MeshData> mesh = read(committedBall());
  ASSERT_TRUE(mesh.has_value());
  // Without a lower bound, a mesh with few or no triangles would pass the loop below without
  // checking anything.
  ASSERT_GE(mesh->indices.size(), 3u * 100);
  for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
    const float* a = mesh->vertices[mesh->indices[i]].position;
    const float* b = mesh->vertices[mesh->indices[i + 1]].position;
    const float* c = mesh->vertices[mesh->indices[i + 2]].position;
    // Two edges from the same corner. For a = (0,0,0), b = (0,1,0) and c = (1,0,0) their cross
    // product is (0,0,-1): a viewer on the negative z side, with y up and x to the right, sees the
    // corners go up and then right, which is clockwise.
    const float ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float ac[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    // In left-handed coordinates ab x ac points to the side that sees a, b, c clockwise.
    const float front[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                            ab[0] * ac[1] - ab[1] * ac[0]};
    // The sum of the corners is three times the triangle's centre. Only the sign of the product
    // below matters, so the division is left out. The ball lies around the origin, so this vector
    // points outwards.
    const float centre[3] = {a[0] + b[0] + c[0], a[1] + b[1] + c[1], a[2] + b[2] + c[2]};
    // The length of the cross product is twice the triangle's area, which is enough to tell a
    // collapsed triangle from a real one.
    const float area = std::sqrt(front[0] * front[0] + front[1] * front[1] + front[2] * front[2]);
    if (area < 1e-6f) {
      continue;  // the poles' collapsed triangles have no direction
    }
    ASSERT_GT(front[0] * centre[0] + front[1] * centre[1] + front[2] * centre[2], 0.0f)
        << "triangle " << i / 3;
  }
  for (const MeshVertex& vertex : mesh->vertices) {
    const float* p = vertex.position;
    const float* n = vertex.normal;
    const float r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    ASSERT_GT(r, 0.0f);
    // The part of the normal that lies along the outward direction. A unit normal pointing
    // straight out gives 1, and one turned inwards gives -1.
    EXPECT_NEAR(n[0] * p[0] / r + n[1] * p[1] / r + n[2] * p[2] / r, 1.0f, 1e-3f);
  }
}

// A file as exporters write them: templates, comments, materials, a top-level mesh that a frame
// refers to, and nested frames. Every mesh lands in one list, moved by all its frames.
constexpr const char* framedMeshes = R"(xof 0303txt 0032
template Vector {
 <3D82AB5E-62DA-11cf-AB39-0020AF71E433>
 FLOAT x; FLOAT y; FLOAT z;
}
template Frame { <3D82AB46-62DA-11cf-AB39-0020AF71E433> [...] }
// One triangle at the origin, named so that a frame can use it again.
Mesh corner {
  3; 0;0;0;, 1;0;0;, 0;1;0;;
  1; 3;0,1,2;;
  MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;;
    TextureFilename { "braces { in } a name.dds"; } } }
}
Frame outer {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }
  { corner }
  Frame inner {
    # Twice the size along x, then moved with the outer frame.
    FrameTransformMatrix { 2,0,0,0, 0,1,0,0, 0,0,1,0, 0,5,0,1;; }
    Mesh {
      3; 0;0;0;, 1;0;0;, 0;0;1;;
      1; 3;0,1,2;;
      MeshNormals { 1; 4;0;0;; 1; 3;0,0,0;; }
    }
  }
  { missing_name }
}
)";

// Matrices apply from the inside out, with the translation in the last row. The inner mesh's point
// (1,0,0) is stretched to (2,0,0), moved to (2,5,0) by its own frame and to (12,5,0) by the outer
// one; the other order would give (22,5,0). Its normal (4,0,0) becomes (2,0,0), so the reader does
// not bring it to unit length. The reference to missing_name and the braces inside the quoted file
// name must not upset the reading.
TEST(XMeshReaderTest, EveryMeshMovesWithItsFramesIntoOneList) {
  const std::optional<MeshData> mesh = read(framedMeshes);
  ASSERT_TRUE(mesh.has_value());
  // The top-level mesh, its copy in the outer frame, the inner frame's mesh.
  const float positions[][3] = {{0, 0, 0},  {1, 0, 0},  {0, 1, 0},  {10, 0, 0}, {11, 0, 0},
                                {10, 1, 0}, {10, 5, 0}, {12, 5, 0}, {10, 5, 1}};
  ASSERT_EQ(mesh->vertices.size(), std::size(positions));
  for (std::size_t i = 0; i < std::size(positions); ++i) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(mesh->vertices[i].position[k], positions[i][k]) << "vertex " << i;
    }
  }
  // Each mesh's indices are shifted by the number of vertices before it: 0 for the first, 3 for
  // the copy and 6 for the inner mesh.
  const std::vector<std::uint32_t> indices{0, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(mesh->indices, indices);
  // Normals take the inverse transpose: a stretch along x shortens them along x.
  EXPECT_FLOAT_EQ(mesh->vertices[6].normal[0], 2.0f);
  // The inner frame moves by 5 along y, and a translation must not reach a normal.
  EXPECT_FLOAT_EQ(mesh->vertices[6].normal[1], 0.0f);
}

TEST(XMeshReaderTest, PolygonsBecomeFansAndEachNormalOfAVertexGetsItsOwnCopy) {
  // A quad and a triangle sharing the edge 1-2; the triangle's corners take other normals.
  const char* text = R"(xof 0302txt 0032
Mesh {
  5; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;0;0;;
  2; 4;0,1,2,3;, 3;1,4,2;;
  MeshNormals {
    2; 0;0;-1;, 0;1;0;;
    2; 4;0,0,0,0;, 3;1,1,1;;
  }
}
)";
  const std::optional<MeshData> mesh = read(text);
  ASSERT_TRUE(mesh.has_value());
  // Vertices 1 and 2 are repeated with the second normal, after the file's five.
  ASSERT_EQ(mesh->vertices.size(), 7u);
  // The quad 0, 1, 2, 3 becomes a fan from its first corner: 0, 1, 2 and 0, 2, 3. In the triangle
  // 1, 4, 2, vertices 1 and 2 already carry the first normal, so copies 5 and 6 take the second.
  // Vertex 4 is met here for the first time and keeps its place.
  const std::vector<std::uint32_t> indices{0, 1, 2, 0, 2, 3, 5, 4, 6};
  EXPECT_EQ(mesh->indices, indices);
  EXPECT_FLOAT_EQ(mesh->vertices[1].normal[2], -1.0f);
  EXPECT_FLOAT_EQ(mesh->vertices[5].position[0], 1.0f);
  EXPECT_FLOAT_EQ(mesh->vertices[5].normal[1], 1.0f);
  EXPECT_FLOAT_EQ(mesh->vertices[6].position[1], 1.0f);
  EXPECT_FLOAT_EQ(mesh->vertices[6].normal[1], 1.0f);
  // Vertex 4 is used with the second normal only.
  EXPECT_FLOAT_EQ(mesh->vertices[4].normal[1], 1.0f);
}

// The braces are balanced, so the nesting is the only thing that can be wrong with the file.
std::string nestedFrames(int depth) {
  std::string text = "xof 0303txt 0032\n";
  for (int i = 0; i < depth; ++i) {
    text += "Frame {";
  }
  return text + std::string(static_cast<std::size_t>(depth), '}');
}

// A few bytes can ask for a lot: a reference copies a whole mesh, an empty frame costs a record.
// Past the reader's limits the file is refused instead, by the limit that it passes.
TEST(XMeshReaderTest, FilesThatWouldOutgrowTheLimitsAreRefused) {
  struct Case {
    const char* name;
    std::size_t vertices;
    std::size_t faces;
    std::size_t corners;
    std::size_t copies;  // the most that fit
    XFault fault;        // with one copy more
  };
  // Each row reaches one limit before the others. A face of 1000 corners gives 998 triangles, so a
  // copy adds 3 * 998 = 2994 indices but only 3 vertices. In the last row, 1000 faces of 3 corners
  // add 3000 corners. The division rounds down, which gives the largest number of copies that
  // stays within the limit.
  const Case cases[] = {
      {"triangle corners", 3, 1, 1000, maxMeshIndices / (3 * 998), XFault::meshIndices},
      {"vertices", 1000, 1, 3, maxXVertices / 1000, XFault::fileVertices},
      {"face corners", 3, 1000, 3, maxXCorners / 3000, XFault::fileCorners},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last argument counts the references to the mesh. The mesh itself is loaded too, so one
    // less than copies gives copies in all.
    const std::optional<MeshData> fits =
        read(copiedMesh(c.vertices, c.faces, c.corners, c.copies - 1));
    ASSERT_TRUE(fits.has_value());
    EXPECT_EQ(fits->vertices.size(), c.copies * c.vertices);
    // A face of n corners becomes n - 2 triangles of 3 indices each.
    EXPECT_EQ(fits->indices.size(), c.copies * c.faces * 3 * (c.corners - 2));
    EXPECT_EQ(faultOf(copiedMesh(c.vertices, c.faces, c.corners, c.copies)), c.fault);
  }

  const std::string triangle = "Mesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;; }";
  std::string frames = "xof 0303txt 0032\n";
  // Counting from 1 makes one frame less than the limit, and the mesh that follows is the object
  // that fills it.
  for (std::size_t i = 1; i < maxXObjects; ++i) {
    frames += "Frame{}";
  }
  EXPECT_TRUE(read(frames + triangle).has_value());
  EXPECT_EQ(faultOf(frames + "Frame{}" + triangle), XFault::objects);
}

TEST(XMeshReaderTest, RepeatsForFurtherNormalsStayWithinTheVertexLimit) {
  // Each unit of this file ends up as six vertices, so the limit divided by 6 is the largest
  // number that fits.
  const std::uint32_t mostTriangles = static_cast<std::uint32_t>(maxXVertices / 6);
  const std::optional<MeshData> fits = read(twiceNormalTriangles(mostTriangles));
  ASSERT_TRUE(fits.has_value());
  EXPECT_EQ(fits->vertices.size(), std::size_t{6} * mostTriangles);
  // The repeats are made when the mesh is put together, so the fault is meshVertices. Too many
  // copies of listed vertices, as in the test before, end in fileVertices.
  EXPECT_EQ(faultOf(twiceNormalTriangles(mostTriangles + 1)), XFault::meshVertices);
}

// The file that made the reader walk a million empty faces for each of thousands of references
// is refused at its first face (bench/x_reader_bench.cpp times such files).
TEST(XMeshReaderTest, FacesOfFewerThanThreeCornersAreRefusedWhereverTheyStand) {
  EXPECT_EQ(faultOf(smallFacesMesh(0, 1000, 3000)), XFault::smallFace);
  EXPECT_EQ(faultOf(smallFacesMesh(2, 1, 0)), XFault::smallFace);
  // The same 3000 as in the first call, but no small faces: the file loads, so the refusals above
  // come from the faces and not from that number.
  EXPECT_EQ(faultOf(smallFacesMesh(0, 0, 3000)), XFault::none);
}

TEST(XMeshReaderTest, BrokenFilesFailCleanly) {
  const std::string whole = committedBall();
  ASSERT_FALSE(whole.empty());
  const std::string smallBinary = [] {
    BinaryX x;
    x.name("Mesh");
    x.open();
    x.integers({3});
    x.floats({0, 0, 0, 1, 0, 0, 0, 1, 0});
    // One integer list holds several members in turn: 1 face, its 3 corners, then the indices 0,
    // 1, 2.
    x.integers({1, 3, 0, 1, 2});
    x.close();
    return x.bytes;
  }();
  // The uncut file must load, or the truncated copies of it below would be refused for some other
  // reason.
  ASSERT_TRUE(read(smallBinary).has_value());
  const auto withHeader = [&whole](std::string_view header) {
    // The header is 16 bytes long. Only those are replaced, so the rest is still the ball's text
    // and the header alone can be at fault.
    return std::string(header) + whole.substr(16);
  };
  // Takes a plain function pointer, so the lambdas in the table cannot capture anything.
  const auto binary = [](void (*fill)(BinaryX&)) {
    BinaryX x;
    fill(x);
    return x.bytes;
  };
  struct Case {
    const char* name;
    std::string text;
    XFault fault;
  };
  // The oversized file is 16 + (maxXFileBytes - 15) bytes long, one more than allowed. Counts that
  // claim more than the file holds must be refused as countPastData, not as the syntax fault that
  // a file cut short gives. In the mismatch rows, each part is well formed but disagrees with its
  // mesh: 2 texture coordinates for 3 vertices, or a face with 4 normals for 3 corners.
  const Case cases[] = {
      {"empty", "", XFault::header},
      {"larger than the reader reads", "xof 0303txt 0032" + std::string(maxXFileBytes - 15, ' '),
       XFault::fileSize},
      {"truncated", whole.substr(0, whole.size() / 2), XFault::syntax},
      {"header only", "xof 0303txt 0032\n", XFault::noTriangles},
      {"no faces", "xof 0303txt 0032\nMesh { 1; 0;0;0;; 0;; }\n", XFault::noTriangles},
      {"corrupt",
       "xof 0303txt 0032\nMesh m {\n 3;\n 0.0;zz;0.0;,\n 1;0;0;,\n 0;1;0;;\n 1;\n 3;0,1,2;;\n}\n",
       XFault::syntax},
      {"face index out of range",
       "xof 0303txt 0032\nMesh m {\n 3;\n 0;0;0;,\n 1;0;0;,\n 0;1;0;;\n 1;\n 3;0,1,7;;\n}\n",
       XFault::indexOutOfRange},
      {"not a .x file", std::string("\x89PNG\r\n\x1a\n\0\0\0", 12), XFault::header},
      {"zip compressed text", withHeader("xof 0303tzip0032"), XFault::header},
      {"zip compressed binary", withHeader("xof 0303bzip0032"), XFault::header},
      {"64-bit floats", withHeader("xof 0303bin 0064"), XFault::header},
      {"unknown version", withHeader("xof 0304txt 0032"), XFault::header},
      {"vertex count beyond the file", "xof 0303txt 0032\nMesh { 4294967295; 0;0;0;; }",
       XFault::countPastData},
      {"face count beyond the file",
       "xof 0303txt 0032\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 2000000000; 3;0,1,2;; }",
       XFault::countPastData},
      {"corner count beyond the file",
       "xof 0303txt 0032\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 4000000000;0,1,2;; }",
       XFault::countPastData},
      {"negative count", "xof 0303txt 0032\nMesh { -3; 0;0;0;,1;0;0;,0;1;0;; 0;; }",
       XFault::syntax},
      {"count written as a number", "xof 0303txt 0032\nMesh { 3.0; 0;0;0;,1;0;0;,0;1;0;; 0;; }",
       XFault::syntax},
      {"texture coordinates for other vertices",
       "xof 0303txt 0032\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;;"
       " MeshTextureCoords { 2; 0;0;,1;1;; } }",
       XFault::mismatch},
      {"normals for other faces",
       "xof 0303txt 0032\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;;"
       " MeshNormals { 1; 0;0;1;; 1; 4;0,0,0,0;; } }",
       XFault::mismatch},
      {"face of no corners",
       "xof 0303txt 0032\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 2; 3;0,1,2;, 0;;; }", XFault::smallFace},
      {"face of two corners", "xof 0303txt 0032\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 2;0,1;; }",
       XFault::smallFace},
      {"normal index out of range",
       "xof 0303txt 0032\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;;"
       " MeshNormals { 1; 0;0;1;; 1; 3;0,0,1;; } }",
       XFault::indexOutOfRange},
      {"extra values in a mesh", "xof 0303txt 0032\nMesh { 1; 0;0;0;; 0;; 7; }", XFault::syntax},
      {"unterminated string", "xof 0303txt 0032\nMaterial { \"name }", XFault::syntax},
      {"unclosed object", "xof 0303txt 0032\nFrame { Frame { }", XFault::syntax},
      {"stray closing brace", "xof 0303txt 0032\n}", XFault::syntax},
      {"frames nested too deeply", nestedFrames(100), XFault::depth},
      {"objects nested too deeply in a skipped object",
       "xof 0303txt 0032\nMaterial " + std::string(100, '{') + std::string(100, '}'),
       XFault::depth},
      {"binary truncated", smallBinary.substr(0, smallBinary.size() - 1), XFault::syntax},
      {"binary list longer than the file", binary([](BinaryX& x) {
         x.name("Mesh");
         x.open();
         // A list of 2^30 integers of 4 bytes takes 2^32 bytes, which is 0 in 32-bit arithmetic. A
         // size check done in 32 bits would let the list through.
         x.word(6);
         x.dword(0x40000000);
         x.dword(3);
       }),
       XFault::syntax},
      {"binary name longer than the file", binary([](BinaryX& x) {
         // The length is 16 short of 2^32. Added in 32 bits to a position behind the 16-byte
         // header, it wraps round to a small offset that seems to lie within the file.
         x.word(1);
         x.dword(0xFFFFFFF0);
       }),
       XFault::syntax},
      {"binary unknown token", binary([](BinaryX& x) { x.word(99); }), XFault::syntax},
      {"binary string without terminator", binary([](BinaryX& x) {
         x.name("Material");
         x.open();
         // A string of one character. The closing brace follows it directly, where a separator
         // token should end the string.
         x.word(2);
         x.dword(1);
         x.bytes += "a";
         x.close();
       }),
       XFault::syntax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(faultOf(c.text), c.fault);
  }
  // Cut anywhere before its last closing brace, a file is incomplete.
  const std::string text = twoTriangles;
  // In the text, a line break follows the last brace, so the brace is searched for. In the binary
  // form, the closing brace is a 16-bit token and takes up the last two bytes.
  const std::pair<std::string, std::size_t> files[] = {{text, text.rfind('}')},
                                                       {smallBinary, smallBinary.size() - 2}};
  for (const auto& [file, lastBrace] : files) {
    // Starts at size 0, so the empty file and cuts within the header are tried as well.
    for (std::size_t size = 0; size < lastBrace; ++size) {
      ASSERT_FALSE(read(file.substr(0, size)).has_value()) << "cut at " << size;
    }
  }
}

}  // namespace
}  // namespace rollwisp
