/*
 * Runs readXMesh on small texts written to the temporary folder and on the ball model in the
 * content folder. One test compares a two-face mesh corner by corner, one checks the ball by
 * geometry alone, and one expects an empty result for each broken input. The content paths are
 * relative, so the tests must run from the folder that holds Content.
 */
#include "sdl_gl/x_mesh_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sdl_gl/file_bytes.hpp"
#include "temporary_files.hpp"

namespace rollwisp::sdl_gl {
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

class XMeshReaderTest : public ::testing::Test {
 protected:
  std::string writeFile(const std::string& name, const std::string& text) {
    return files_.write(name, text);
  }

  TemporaryFiles files_{"rollwisp_x_"};
};

TEST_F(XMeshReaderTest, KeepsTheFilesCoordinatesTextureCoordinatesAndWinding) {
  const std::optional<MeshData> mesh = readXMesh(writeFile("pair.x", twoTriangles).c_str());
  ASSERT_TRUE(mesh.has_value());
  struct Expected {
    float position[3];
    float normal[3];
    float texCoord[2];
  };
  // Listed in the file's vertex order. The normals' face list repeats the mesh's, so one index
  // picks position, normal and texture coordinate alike.
  const Expected file[] = {{{0, 0, 0}, {0, 0, -1}, {0, 0}},
                           {{1, 0, 0}, {0, 0, -1}, {1, 0}},
                           {{0, 1, 2}, {0, 0.6f, -0.8f}, {0, 0.25f}},
                           {{1, 1, 3}, {0, 0.6f, -0.8f}, {1, 1}}};
  const int faces[2][3] = {{0, 2, 1}, {1, 2, 3}};
  ASSERT_EQ(mesh->indices.size(), 6u);
  for (int f = 0; f < 2; ++f) {
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE("face " + std::to_string(f) + " corner " + std::to_string(k));
      // Going through the index buffer leaves the reader free to reorder or split vertices, as
      // only what each corner resolves to counts. An index out of range makes at() throw instead
      // of reading past the end.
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

TEST_F(XMeshReaderTest, ShippedBallFacesOutwardsWithClockwiseFrontFaces) {
  const std::optional<MeshData> mesh = readXMesh("Content/Models/ball.x");
  ASSERT_TRUE(mesh.has_value());
  // Without a least size, an empty mesh would pass both loops below unchecked.
  ASSERT_GE(mesh->indices.size(), 3u * 100);
  for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
    const float* a = mesh->vertices[mesh->indices[i]].position;
    const float* b = mesh->vertices[mesh->indices[i + 1]].position;
    const float* c = mesh->vertices[mesh->indices[i + 2]].position;
    const float ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float ac[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    // In left-handed coordinates ab x ac points to the side that sees a, b, c clockwise.
    const float front[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                            ab[0] * ac[1] - ab[1] * ac[0]};
    // Three times the centroid; only the sign of the dot product matters, so it is not divided.
    // With a (0,0,-1), b (0,1,-1) and c (1,0,-1), front is (0,0,-1), centre is (1,1,-3) and the
    // product is 3, so the face looks away from the origin.
    const float centre[3] = {a[0] + b[0] + c[0], a[1] + b[1] + c[1], a[2] + b[2] + c[2]};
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
    // The normal's component along the line from the origin: 1 for a unit normal pointing straight
    // out, -1 for one pointing in.
    EXPECT_NEAR(n[0] * p[0] / r + n[1] * p[1] / r + n[2] * p[2] / r, 1.0f, 1e-3f);
  }
}

TEST_F(XMeshReaderTest, BrokenFilesFailCleanly) {
  const auto ball = readFileBytes("Content/Models/ball.x");
  ASSERT_TRUE(ball.has_value());
  const std::string whole(ball->begin(), ball->end());
  struct Case {
    const char* name;
    std::string text;
  };
  // The last case passes its length because a string built from the pointer alone would end at the
  // first zero byte, after 8 of the 12.
  const Case cases[] = {
      {"empty", ""},
      {"truncated", whole.substr(0, whole.size() / 2)},
      {"header only", "xof 0303txt 0032\n"},
      {"corrupt", "xof 0303txt 0032\nMesh m {\n 3;\n 0.0;zz;0.0;,\n"},
      {"face index out of range",
       "xof 0303txt 0032\nMesh m {\n 3;\n 0;0;0;,\n 1;0;0;,\n 0;1;0;;\n 1;\n 3;0,1,7;;\n}\n"},
      {"not a .x file", std::string("\x89PNG\r\n\x1a\n\0\0\0", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same file, so each must be read before the next is written.
    EXPECT_FALSE(readXMesh(writeFile("broken.x", c.text).c_str()).has_value());
  }
  EXPECT_FALSE(readXMesh("Content/Models/missing.x").has_value());
  EXPECT_FALSE(readXMesh(nullptr).has_value());
}

}  // namespace
}  // namespace rollwisp::sdl_gl
