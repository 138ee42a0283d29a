/*
 * Draws small scenes through the device, effect, mesh and font objects and judges them by the
 * pixels read back after presenting. GlRenderTest sets up what the tests share: a device, the
 * shader effect, a four-vertex quad and a white texture; SceneTest adds a ball, a floor and a
 * camera. A usual frame runs from beginFrame through drawQuad, drawMesh or a font to
 * presentAndRead. Effect parameters stay set between draws, so a test sets those its picture
 * depends on first. Expected results come from plain arithmetic on the CPU: project finds the
 * pixel of a world point and spotLitFloor its brightness.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gl_test_window.hpp"
#include "support/gl_read_back.hpp"

namespace rollwisp::gl {
namespace {

// Three packed floats: setVector hands the effect 12 bytes straight from this struct, so no member
// may be added or reordered.
struct Vec3 {
  float x, y, z;
};

Vec3 sub(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float dot3(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order of the arguments sets the sign: up (0,1,0) crossed with forward (0,0,1) gives (1,0,0),
// the camera's right.
Vec3 cross3(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Needs a vector of non-zero length, since it divides by that length.
Vec3 unit(Vec3 v) {
  const float l = std::sqrt(dot3(v, v));
  return {v.x / l, v.y / l, v.z / l};
}

// With row vectors the left matrix applies first, so multiply(world, viewProjection) moves a point
// into the world and then onto the screen.
Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // Cleared before summing, because the helpers below count on a new Matrix4 being the
      // identity, not zero.
      out.m[r][c] = 0;
      for (int k = 0; k < 4; ++k) {
        out.m[r][c] += a.m[r][k] * b.m[k][c];
      }
    }
  }
  return out;
}

// Left-handed look-at and perspective of row-vector matrices, depth 0..1.
Matrix4 lookAt(Vec3 eye, Vec3 at, Vec3 up) {
  // Forward comes first, as the other two axes are built from it. The eye must differ from the
  // target and the view must not run along up, or a zero vector would reach unit().
  const Vec3 z = unit(sub(at, eye));
  const Vec3 x = unit(cross3(up, z));
  // Already of length one, since z and x are unit vectors at right angles.
  const Vec3 y = cross3(z, x);
  Matrix4 m;
  m.m[0][0] = x.x, m.m[0][1] = y.x, m.m[0][2] = z.x;
  m.m[1][0] = x.y, m.m[1][1] = y.y, m.m[1][2] = z.y;
  m.m[2][0] = x.z, m.m[2][1] = y.z, m.m[2][2] = z.z;
  // Moves the eye to the origin: for the eye itself each axis gives dot(axis, eye) - dot(axis,
  // eye) = 0.
  m.m[3][0] = -dot3(x, eye), m.m[3][1] = -dot3(y, eye), m.m[3][2] = -dot3(z, eye);
  return m;
}

Matrix4 perspective(float fovY, float aspect, float zn, float zf) {
  const float yScale = 1.0f / std::tan(fovY / 2);
  Matrix4 m;
  m.m[0][0] = yScale / aspect;
  m.m[1][1] = yScale;
  // Together with m[3][2] this maps depth. At z = zn the sum is 0; at z = zf it is zf, and
  // dividing by w = zf gives 1.
  m.m[2][2] = zf / (zf - zn);
  // Copies view-space z into w, so the later division by w makes distant things smaller.
  m.m[2][3] = 1;
  m.m[3][2] = -zn * zf / (zf - zn);
  // Removes the identity's 1, which would otherwise be added to w.
  m.m[3][3] = 0;
  return m;
}

// The offset goes in the bottom row, where row vectors pick it up through their w of 1.
Matrix4 translation(Vec3 t) {
  Matrix4 m;
  m.m[3][0] = t.x, m.m[3][1] = t.y, m.m[3][2] = t.z;
  return m;
}

// Pixel (column, row from the top) where a world point lands.
std::pair<int, int> project(const Matrix4& viewProjection, Vec3 p, int width, int height) {
  // The point must lie in front of the camera, so that clip[3] is positive. The result isn't
  // clamped to the picture; callers index pixels with it and must pick points that are in view.
  float clip[4];
  for (int c = 0; c < 4; ++c) {
    clip[c] = p.x * viewProjection.m[0][c] + p.y * viewProjection.m[1][c] +
              p.z * viewProjection.m[2][c] + viewProjection.m[3][c];
  }
  const float x = clip[0] / clip[3];
  const float y = clip[1] / clip[3];
  // Clip y points up while rows count down, hence 1 - y. In a 320 x 180 picture clip (0, 0) gives
  // pixel (160, 90), and x = 1 gives column 320, one past the last.
  return {static_cast<int>((x + 1) / 2 * static_cast<float>(width)),
          static_cast<int>((1 - y) / 2 * static_cast<float>(height))};
}

struct Pixel {
  int r, g, b;
};

// Reads four bytes per pixel, rows from the top, without a range check. At width 320 pixel (80,
// 45) starts at byte (45 * 320 + 80) * 4 = 57920.
Pixel pixelAt(const ReadBackImage& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// Copied byte for byte into the vertex buffer: 12 + 8 + 12 = 32 bytes. The offsets in
// floorElements, the stride of 32 and the buffer size of 128 all follow from this layout.
struct FloorVertexData {
  float position[3];
  float texCoord[2];
  float normal[3];
};

const VertexElement floorElements[] = {
    {0, 0, declTypeFloat3, declMethodDefault, declUsagePosition, 0},
    {0, 12, declTypeFloat2, declMethodDefault, declUsageTexCoord, 0},
    {0, 20, declTypeFloat3, declMethodDefault, declUsageNormal, 0},
    vertexElementEnd};

// The scene's constants: material, spot light above the floor's centre, floor of 1024.
constexpr float floorHalf = 512.0f;
// Ambient and diffuse add up to 1, so a surface squarely facing a white light comes out white.
// spotLitFloor repeats 0.2 and 0.8 as literals; change them together.
const ColorRgba ambientColor{0.2f, 0.2f, 0.2f, 1};
const ColorRgba diffuseColor{0.8f, 0.8f, 0.8f, 1};
const ColorRgba black{0, 0, 0, 1};
const ColorRgba white{1, 1, 1, 1};
constexpr Vec3 spotPos{0, 512, 0};
constexpr Vec3 spotDir{0, -1, 0};
// Both cones are full angles in radians, 30 and 100 degrees, and spotLitFloor halves them before
// taking the cosine.
constexpr float innerCone = 0.52359879f;
constexpr float outerCone = 1.7453293f;
// The distance at which the light has faded to nothing. The floor's centre, 512 below the light,
// keeps 1 - 0.5 * 0.5 = 0.75 of it.
constexpr float spotRadius = 1024.0f;

class GlRenderTest : public GlDeviceFixture {
 protected:
  void SetUp() override {
    // Must run first: it makes system_, which pickMultisample asks for the supported sample
    // counts.
    GlDeviceFixture::SetUp();
    // A fatal assertion inside createDevice leaves only that function; the wrapper makes it end
    // this SetUp too, before device_ is used.
    ASSERT_NO_FATAL_FAILURE(createDevice(pickMultisample()));
    std::unique_ptr<MessageBuffer> errors;
    ASSERT_EQ(
        device_->createEffectFromFile("Content/Shaders/blinn_phong.fx", 0x900, effect_, errors),
        okResult);
    ASSERT_EQ(device_->createVertexDeclaration(floorElements, declaration_), okResult);
    // Room for exactly four vertices of 32 bytes, the limit the draw-range test probes.
    ASSERT_EQ(device_->createVertexBuffer(128, 0, 0, Pool::managed, quad_), okResult);
    ASSERT_TRUE(createWhiteTexture());
  }

  // TearDown calls this while the device still exists. A subclass with objects of its own resets
  // them and then calls this version. Pointers still null after a SetUp that stopped early do no
  // harm.
  void releaseObjects() override {
    effect_.reset();
    declaration_.reset();
    quad_.reset();
    whiteTexture_.reset();
  }

  // Tries sample counts from 16 down to 2 and takes the first that both the colour and the depth
  // format accept with the same value reported in a and b. Zero, for no multisampling, is the
  // answer when none fits. The two formats are the ones the fixture puts in params_.
  std::uint32_t pickMultisample() {
    for (std::uint32_t n = 16; n >= 2; --n) {
      std::uint32_t a = 0;
      std::uint32_t b = 0;
      if (!failed(system_->checkDeviceMultiSampleType(0, DeviceType::hal, Format::x8r8g8b8, true, n,
                                                      &a)) &&
          !failed(system_->checkDeviceMultiSampleType(0, DeviceType::hal, Format::d24s8, true, n,
                                                      &b)) &&
          a == b) {
        samples_ = n;
        return n;
      }
    }
    return 0;
  }

  // 2 x 2 with the full chain, top level white through a surface lock.
  bool createWhiteTexture() {
    if (failed(
            device_->createTexture(2, 2, 0, 0, Format::x8r8g8b8, Pool::managed, whiteTexture_))) {
      return false;
    }
    std::unique_ptr<Surface> surface;
    LockedRect locked;
    if (failed(whiteTexture_->getSurfaceLevel(0, surface)) ||
        failed(surface->lockRect(locked, 0))) {
      return false;
    }
    // Two pixels of four bytes. The memset below treats both rows as one block of 16 bytes, which
    // holds only if there is no padding between them.
    EXPECT_EQ(locked.pitch, 8);
    std::memset(locked.bits, 0xFF, 16);
    return !failed(surface->unlockRect());
  }

  // The array reference admits exactly four vertices, 128 bytes, which fill the buffer. They must
  // come in strip order: the triangles are 0-1-2 and 1-2-3.
  void writeQuad(const FloorVertexData (&vertices)[4]) {
    void* data = nullptr;
    ASSERT_EQ(quad_->lock(0, 0, &data, 0), okResult);
    std::memcpy(data, vertices, sizeof(vertices));
    ASSERT_EQ(quad_->unlock(), okResult);
  }

  // Looked up on each call: the tests swap effects.
  EffectHandle parameter(const char* name) { return effect_->getParameterByName(nullptr, name); }
  // The 16 bytes are the four floats of a ColorRgba.
  void setColor(const char* name, const ColorRgba& c) {
    effect_->setValue(parameter(name), &c, 16);
  }
  void setVector(const char* name, Vec3 v) { effect_->setValue(parameter(name), &v, 12); }

  void setMaterial(const ColorRgba& ambient, const ColorRgba& diffuse, const ColorRgba& emissive,
                   const ColorRgba& specular = black, float shininess = 0.0f) {
    setColor("material.ambient", ambient);
    setColor("material.diffuse", diffuse);
    setColor("material.emissive", emissive);
    setColor("material.specular", specular);
    effect_->setFloat(parameter("material.shininess"), shininess);
  }

  // Turns off the global ambient term and makes the light white, so that material and texture
  // alone decide the colour.
  void setWhiteLight() {
    setColor("globalAmbient", black);
    setColor("light.ambient", white);
    setColor("light.diffuse", white);
    setColor("light.specular", white);
  }

  // Draws the quad with one technique, all passes.
  void drawQuad(const char* technique) {
    // The technique is chosen before begin, which reports how many passes it has.
    ASSERT_EQ(effect_->setTechnique(effect_->getTechniqueByName(technique)), okResult);
    device_->setVertexDeclaration(declaration_.get());
    device_->setStreamSource(0, quad_.get(), 0, 32);
    std::uint32_t passes = 0;
    ASSERT_EQ(effect_->begin(passes, 0), okResult);
    for (std::uint32_t p = 0; p < passes; ++p) {
      ASSERT_EQ(effect_->beginPass(p), okResult);
      // EXPECT rather than ASSERT, so a failed draw still reaches endPass and end and the effect
      // isn't left inside a pass.
      EXPECT_EQ(device_->drawPrimitive(primitiveTriangleStrip, 0, 2), okResult);
      effect_->endPass();
    }
    effect_->end();
  }

  // Sets no declaration or stream here, as the mesh draws its own subset; drawQuad sets both again
  // for itself, so the two can follow each other in one frame.
  void drawMesh(Mesh& mesh) {
    ASSERT_EQ(effect_->setTechnique(effect_->getTechniqueByName("PerPixelDirectionalLighting")),
              okResult);
    std::uint32_t passes = 0;
    ASSERT_EQ(effect_->begin(passes, 0), okResult);
    for (std::uint32_t p = 0; p < passes; ++p) {
      ASSERT_EQ(effect_->beginPass(p), okResult);
      EXPECT_EQ(mesh.drawSubset(0), okResult);
      effect_->endPass();
    }
    effect_->end();
  }

  // Closes the scene that beginFrame opened, so each call needs an open one. The checks are EXPECT
  // because ASSERT can't be used in a function that returns a value.
  ReadBackImage presentAndRead() {
    EXPECT_EQ(device_->endScene(), okResult);
    EXPECT_EQ(device_->present(), okResult);
    return readBackPresented(*device_);
  }

  void beginFrame() {
    // Black and the farthest depth. Several tests rely on undrawn pixels being black, such as
    // those for the culled quad and for the text.
    ASSERT_EQ(device_->clear(0, nullptr, clearTarget | clearZBuffer, 0, 1.0f, 0), okResult);
    ASSERT_EQ(device_->beginScene(), okResult);
  }

  std::uint32_t samples_ = 0;
  std::unique_ptr<Effect> effect_;
  std::unique_ptr<VertexDeclaration> declaration_;
  std::unique_ptr<VertexBuffer> quad_;
  std::unique_ptr<Texture> whiteTexture_;
};

// Draws that would read past the four vertices of the buffer are refused, also where the vertex
// count of a huge primitive count would wrap around in 32 bits.
TEST_F(GlRenderTest, DrawsOnlyVerticesTheBufferHolds) {
  struct Case {
    const char* name;
    std::uint32_t type;
    std::uint32_t start;
    std::uint32_t count;
    HResult result;
  };
  // A strip needs count + 2 vertices, so 2 triangles use all four and 3 would need five. The
  // wrapping cases in 32 bits: 0x55555556 * 3 = 0x100000002, leaving 2; 0xFFFFFFFF + 2 leaves 1;
  // 0x80000001 * 2 leaves 2. Each remainder would pass a naive check against four.
  const Case cases[] = {
      {"the quad", primitiveTriangleStrip, 0, 2, okResult},
      {"one vertex too many", primitiveTriangleStrip, 0, 3, invalidCall},
      {"list whose vertex count wraps to 2", 4, 0, 0x55555556u, invalidCall},
      {"strip whose vertex count wraps to 1", primitiveTriangleStrip, 0, 0xFFFFFFFFu, invalidCall},
      {"lines whose vertex count wraps to 2", 2, 0, 0x80000001u, invalidCall},
      {"start past the buffer", primitiveTriangleStrip, 0xFFFFFFFFu, 1, invalidCall},
      {"unknown primitive type", 9, 0, 1, invalidCall},
  };
  beginFrame();
  // Only the returned results count here, so the quad's contents and the effect's parameters are
  // left unset; the calls just need an open scene and pass.
  ASSERT_EQ(effect_->setTechnique(effect_->getTechniqueByName("PerPixelSpotLighting")), okResult);
  device_->setVertexDeclaration(declaration_.get());
  device_->setStreamSource(0, quad_.get(), 0, 32);
  std::uint32_t passes = 0;
  ASSERT_EQ(effect_->begin(passes, 0), okResult);
  ASSERT_EQ(effect_->beginPass(0), okResult);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(device_->drawPrimitive(c.type, c.start, c.count), c.result);
  }
  effect_->endPass();
  effect_->end();
  presentAndRead();
}

// A full-screen quad whose colour is the texture alone: the texture's first file row shows
// at the top, its first column at the left; the same quad wound the other way is culled.
TEST_F(GlRenderTest, TextureRowsAndWindingMatchDirect3D) {
  // 8 x 8 in four single-coloured quarters, so filtering inside a quarter keeps its colour.
  constexpr int side = 8;
  // Bytes run blue, green, red, alpha, as the masks in the file's header say, so {0, 0, 255, 255}
  // is red.
  const std::uint8_t quarterColors[2][2][4] = {
      {{0, 0, 255, 255}, {0, 255, 0, 255}},       // red, green
      {{255, 0, 0, 255}, {255, 255, 255, 255}}};  // blue, white
  // The pixels start at byte 128, after a 4-byte magic word and a 124-byte header. Header fields
  // not written below stay zero.
  std::vector<std::uint8_t> file(128 + side * side * 4, 0);
  const std::uint32_t header[] = {124, 0x1007, side, side, side * 4, 0, 1};
  std::memcpy(file.data(), "DDS ", 4);
  std::memcpy(file.data() + 4, header, sizeof(header));
  // The pixel format block sits at byte 76 of the file. It describes 32-bit pixels with red in
  // 0xFF0000 and blue in the lowest byte.
  const std::uint32_t pixelFormat[] = {32, 0x41, 0, 32, 0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u};
  std::memcpy(file.data() + 76, pixelFormat, sizeof(pixelFormat));
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      // Halving the side picks the quarter. Row 5, column 2 gives quarter [1][0], blue, written at
      // byte 128 + (5 * 8 + 2) * 4 = 296.
      std::memcpy(file.data() + 128 + (row * side + column) * 4,
                  quarterColors[row / (side / 2)][column / (side / 2)], 4);
    }
  }
  // The process id keeps test programs that run at the same time from sharing one file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("rollwisp_quadrants_" + std::to_string(::getpid()) + ".dds"))
                               .string();
  // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
  // closed before the texture is loaded from it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  std::unique_ptr<Texture> quadrants;
  ASSERT_EQ(device_->createTextureFromFile(path.c_str(), quadrants), okResult);
  std::filesystem::remove(path);

  // With identity matrices the quad's positions are already clip coordinates, and -1 to 1 covers
  // the window.
  const Matrix4 identity;
  effect_->setMatrix(parameter("worldMatrix"), identity);
  effect_->setMatrix(parameter("worldInverseTransposeMatrix"), identity);
  effect_->setMatrix(parameter("worldViewProjectionMatrix"), identity);
  setVector("cameraPos", {0, 0, -1});
  setVector("light.dir", {0, 0, 1});
  setWhiteLight();
  // Only the emissive colour is not black, so the light's direction has no say in the result.
  setMaterial(black, {0, 0, 0, 1}, white);
  effect_->setTexture(parameter("colorMapTexture"), quadrants.get());

  // Clockwise on screen: top-left, top-right, bottom-left, bottom-right.
  writeQuad({{{-1, 1, 0.5f}, {0, 0}, {0, 0, -1}},
             {{1, 1, 0.5f}, {1, 0}, {0, 0, -1}},
             {{-1, -1, 0.5f}, {0, 1}, {0, 0, -1}},
             {{1, -1, 0.5f}, {1, 1}, {0, 0, -1}}});
  beginFrame();
  drawQuad("PerPixelDirectionalLighting");
  ReadBackImage image = presentAndRead();
  ASSERT_EQ(image.width, windowWidth);
  struct Expected {
    int x, y;
    Pixel color;
  };
  // The centres of the four quarters, (80, 45) and so on, far from the borders where filtering
  // mixes two colours.
  const Expected quadrantsSeen[] = {{windowWidth / 4, windowHeight / 4, {255, 0, 0}},
                                    {3 * windowWidth / 4, windowHeight / 4, {0, 255, 0}},
                                    {windowWidth / 4, 3 * windowHeight / 4, {0, 0, 255}},
                                    {3 * windowWidth / 4, 3 * windowHeight / 4, {255, 255, 255}}};
  for (const Expected& e : quadrantsSeen) {
    SCOPED_TRACE(std::to_string(e.x) + "," + std::to_string(e.y));
    const Pixel p = pixelAt(image, e.x, e.y);
    EXPECT_NEAR(p.r, e.color.r, 2);
    EXPECT_NEAR(p.g, e.color.g, 2);
    EXPECT_NEAR(p.b, e.color.b, 2);
  }

  // Swapping the second and third vertices reverses the winding. Each corner keeps its texture
  // coordinate, so winding is the only difference from the first draw.
  writeQuad({{{-1, 1, 0.5f}, {0, 0}, {0, 0, -1}},
             {{-1, -1, 0.5f}, {0, 1}, {0, 0, -1}},
             {{1, 1, 0.5f}, {1, 0}, {0, 0, -1}},
             {{1, -1, 0.5f}, {1, 1}, {0, 0, -1}}});
  beginFrame();
  drawQuad("PerPixelDirectionalLighting");
  image = presentAndRead();
  const Pixel culled = pixelAt(image, windowWidth / 4, windowHeight / 4);
  // Nothing was drawn, so the black of the clear remains.
  EXPECT_EQ(culled.r + culled.g + culled.b, 0);
}

// Spot-lit floor colour at a floor point, as the effect computes it with a white texture.
float spotLitFloor(Vec3 point) {
  // Takes a point on the floor at y = 0. Right below the light d is 512, the cone factor 1 and the
  // distance factor 0.75, so the result is 0.2 + 0.8 * 0.75 = 0.8, or 204 of 255.
  const Vec3 toLight = sub(spotPos, point);
  const float d = std::sqrt(dot3(toLight, toLight));
  const Vec3 l{toLight.x / d, toLight.y / d, toLight.z / d};
  const float lo = std::cos(outerCone * 0.5f);
  const float hi = std::cos(innerCone * 0.5f);
  // Runs from 0 at the outer cone's edge to 1 at the inner one's. Cosines shrink as angles grow,
  // so lo belongs to the wider cone.
  const float t = std::clamp((dot3({-l.x, -l.y, -l.z}, spotDir) - lo) / (hi - lo), 0.0f, 1.0f);
  const float spot = t * t * (3 - 2 * t);
  const float attenuation = spot * std::clamp(1 - (d / spotRadius) * (d / spotRadius), 0.0f, 1.0f);
  // The floor's normal is (0, 1, 0), so its dot product with l is just l.y.
  const float nDotL = std::clamp(l.y, 0.0f, 1.0f);
  // The ambient share is not attenuated: beyond the cone or the radius the floor still shows 0.2.
  return std::min(1.0f, 0.2f * 1.0f + 0.8f * nDotL * attenuation);
}

class SceneTest : public GlRenderTest {
 protected:
  void SetUp() override {
    GlRenderTest::SetUp();
    ASSERT_EQ(device_->createTextureFromFile("Content/Textures/ball_decal_map.dds", ballTexture_),
              okResult);
    ASSERT_EQ(device_->createTextureFromFile("Content/Textures/floor_decal_map.dds", floorTexture_),
              okResult);
    ASSERT_EQ(device_->loadMeshFromX("Content/Models/ball.x", meshManaged, ball_), okResult);
    void* vertices = nullptr;
    ASSERT_EQ(ball_->lockVertexBuffer(0, &vertices), okResult);
    // The ball's radius is the distance of its farthest vertex from the model's origin. The
    // position must be the first three floats of each vertex; the mesh supplies the stride.
    for (std::uint32_t i = 0; i < ball_->numVertices(); ++i) {
      const auto* p = reinterpret_cast<const float*>(static_cast<const std::uint8_t*>(vertices) +
                                                     std::size_t{i} * ball_->numBytesPerVertex());
      radius_ = std::max(radius_, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
    }
    ball_->unlockVertexBuffer();
    // Leaves the ball's lowest point 1 above the floor, so the two surfaces don't meet.
    ballPos_ = {0, radius_ + 1, 0};
    aim({0, 3 * radius_, -7 * radius_}, {0, 0, 0});
    // Comes after aim, whose view it multiplies into viewProjection_.
    setLens(windowWidth, windowHeight);
    writeQuad({{{-floorHalf, 0, floorHalf}, {0, 0}, {0, 1, 0}},
               {{floorHalf, 0, floorHalf}, {4, 0}, {0, 1, 0}},
               {{-floorHalf, 0, -floorHalf}, {0, 4}, {0, 1, 0}},
               {{floorHalf, 0, -floorHalf}, {4, 4}, {0, 1, 0}}});
  }

  // Lets go of the scene's objects first and then of the base's, all while the device exists.
  void releaseObjects() override {
    ball_.reset();
    ballTexture_.reset();
    floorTexture_.reset();
    GlRenderTest::releaseObjects();
  }

  // Updates only view_. viewProjection_ keeps the old camera until setLens is called, so every aim
  // needs a setLens after it.
  void aim(Vec3 eye, Vec3 target) {
    eye_ = eye;
    target_ = target;
    view_ = lookAt(eye_, target_, {0, 1, 0});
  }

  // 80 degrees across, as the camera's lens.
  void setLens(int width, int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Turns the angle across into the angle up and down that perspective wants. At 320 x 180 it is
    // tan(40°) / 1.778 = 0.472, whose arctangent doubled is about 50.5 degrees.
    const float fovY = 2 * std::atan(std::tan(40 * 0.017453292f) / aspect);
    viewProjection_ = multiply(view_, perspective(fovY, aspect, 1.0f, 2048.0f));
  }

  // The frame as the scene draws it: ball under a light along the view, floor under the spot.
  ReadBackImage drawScene(bool texturesOff) {
    beginFrame();
    const Matrix4 world = translation(ballPos_);
    effect_->setMatrix(parameter("worldMatrix"), world);
    // The same matrix serves for normals because the ball is only moved: the 3 x 3 part of a
    // translation and of its inverse transpose is the identity. An uneven scale would need a real
    // inverse transpose.
    effect_->setMatrix(parameter("worldInverseTransposeMatrix"), world);
    effect_->setMatrix(parameter("worldViewProjectionMatrix"), multiply(world, viewProjection_));
    setVector("cameraPos", eye_);
    setColor("globalAmbient", black);
    setVector("light.dir", unit(sub(target_, eye_)));
    setWhiteLight();
    // Also holds for the floor below, which sets no material of its own.
    setMaterial(ambientColor, diffuseColor, black, specular_, shininess_);
    effect_->setTexture(parameter("colorMapTexture"),
                        texturesOff ? whiteTexture_.get() : ballTexture_.get());
    drawMesh(*ball_);

    // The floor's vertices are given in world space already.
    const Matrix4 identity;
    effect_->setMatrix(parameter("worldMatrix"), identity);
    effect_->setMatrix(parameter("worldInverseTransposeMatrix"), identity);
    effect_->setMatrix(parameter("worldViewProjectionMatrix"), viewProjection_);
    // Overwrites the ball's light direction, as both techniques read the same parameter; that is
    // why the ball's is set again in each frame.
    setVector("light.dir", spotDir);
    setVector("light.pos", spotPos);
    effect_->setFloat(parameter("light.spotInnerCone"), innerCone);
    effect_->setFloat(parameter("light.spotOuterCone"), outerCone);
    effect_->setFloat(parameter("light.radius"), spotRadius);
    effect_->setTexture(parameter("colorMapTexture"),
                        texturesOff ? whiteTexture_.get() : floorTexture_.get());
    drawQuad("PerPixelSpotLighting");
    return presentAndRead();
  }

  std::unique_ptr<Texture> ballTexture_;
  std::unique_ptr<Texture> floorTexture_;
  std::unique_ptr<Mesh> ball_;
  // Stays 0 if the mesh has no vertices, which the first assertion of LitBallOverTexturedFloor
  // catches.
  float radius_ = 0;
  Vec3 ballPos_{};
  Vec3 eye_{};
  Vec3 target_{};
  // The scene's material has no highlight; a test may give it one.
  ColorRgba specular_ = black;
  float shininess_ = 0;
  Matrix4 view_;
  // What drawScene and project both use, so expected pixels follow the camera that drew the
  // picture. Only setLens writes it.
  Matrix4 viewProjection_;
};

TEST_F(SceneTest, LitBallOverTexturedFloor) {
  ASSERT_GT(radius_, 1.0f);
  const ReadBackImage plain = drawScene(true);
  ASSERT_EQ(plain.width, windowWidth);
  // Without textures every pixel is a grey of the white lights.
  for (std::size_t i = 0; i < plain.rgba.size(); i += 4) {
    // ASSERT stops at the first coloured pixel instead of reporting thousands. The tolerance of 1
    // allows for rounding in each channel.
    ASSERT_LE(std::abs(plain.rgba[i] - plain.rgba[i + 1]), 1) << "pixel " << i / 4;
    ASSERT_LE(std::abs(plain.rgba[i + 1] - plain.rgba[i + 2]), 1) << "pixel " << i / 4;
  }
  // The ball's middle faces the light that shines along the view: nearly full white.
  const auto [ballX, ballY] = project(viewProjection_, ballPos_, windowWidth, windowHeight);
  EXPECT_GE(pixelAt(plain, ballX, ballY).r, 240);
  // Floor points between the camera and the ball, and beside it, lit by the spot light.
  for (const Vec3 point : {Vec3{0, 0, -100}, Vec3{-70, 0, -90}, Vec3{120, 0, 150}}) {
    SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.z));
    const auto [x, y] = project(viewProjection_, point, windowWidth, windowHeight);
    ASSERT_TRUE(x >= 0 && x < windowWidth && y >= 0 && y < windowHeight);
    // For (0, 0, -100) d is about 521.7, within the inner cone, so the value is 0.2 + 0.8 * 0.981
    // * 0.740 = 0.781, about 199 of 255. The point (120, 0, 150) lies about 20.6 degrees off the
    // axis, outside the inner half-angle of 15, and so tests the soft edge.
    EXPECT_NEAR(pixelAt(plain, x, y).r, spotLitFloor(point) * 255, 3);
  }
  // Above the far edge of the floor nothing is drawn.
  EXPECT_EQ(pixelAt(plain, windowWidth / 2, 0).r, 0);

  const ReadBackImage textured = drawScene(false);
  int colourful = 0;
  for (std::size_t i = 0; i < textured.rgba.size(); i += 4) {
    const int hi = std::max({textured.rgba[i], textured.rgba[i + 1], textured.rgba[i + 2]});
    const int lo = std::min({textured.rgba[i], textured.rgba[i + 1], textured.rgba[i + 2]});
    // Adds 1 when the strongest and weakest channel are more than 24 apart: (200, 180, 170)
    // counts, a grey does not.
    colourful += hi - lo > 24;
  }
  // At least a tenth of the picture, 5760 of 57600 pixels, must show colour from the textures.
  EXPECT_GT(colourful, static_cast<int>(textured.rgba.size() / 4 / 10));
  // The ball still covers its middle in the textured frame.
  const Pixel ballTextured = pixelAt(textured, ballX, ballY);
  EXPECT_GT(ballTextured.r + ballTextured.g + ballTextured.b, 0);
}

// Peak signal-to-noise ratio of b against a over the colour channels, in dB.
double psnr(const ReadBackImage& a, const ReadBackImage& b) {
  // Both pictures must be the same size and not empty; the caller checks that the sizes match.
  double squares = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) {
    if (i % 4 != 3) {
      const double d = static_cast<double>(a.rgba[i]) - static_cast<double>(b.rgba[i]);
      squares += d * d;
      ++count;
    }
  }
  const double mean = squares / static_cast<double>(count);
  // Equal pictures have a mean of 0, which can't be divided by, so 1000 stands for a perfect
  // match. Every channel off by 1 gives a mean of 1 and about 48.1 dB.
  return mean == 0 ? 1000.0 : 10.0 * std::log10(255.0 * 255.0 / mean);
}

// Finds a single bad pixel, which the average in psnr would hide among thousands of good ones.
int largestDifference(const ReadBackImage& a, const ReadBackImage& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) {
    if (i % 4 != 3) {
      largest = std::max(largest, std::abs(a.rgba[i] - b.rgba[i]));
    }
  }
  return largest;
}

// The shipped effect works out per vertex what the reference, the effect as it was before,
// computed for every pixel; the pictures must stay the same within rounding.
TEST_F(SceneTest, PictureMatchesTheEffectThatLitEveryTermPerPixel) {
  // A local, so it is released when the test body ends, before TearDown lets go of the device.
  std::unique_ptr<Effect> reference;
  std::unique_ptr<MessageBuffer> errors;
  ASSERT_EQ(device_->createEffectFromFile("tests/integration/data/blinn_phong_reference.fx", 0x900,
                                          reference, errors),
            okResult);
  struct Shot {
    const char* name;
    Vec3 eye;
    Vec3 target;
    bool texturesOff;
    float shininess;
  };
  const Vec3 start{0, 3 * radius_, -7 * radius_};
  const Shot shots[] = {
      {"start", start, {0, 0, 0}, false, 0},
      {"start without textures", start, {0, 0, 0}, true, 0},
      {"low over the floor", {300, 12, -300}, {0, 20, 0}, false, 0},
      {"from high above", {20, 900, -60}, {0, 0, 0}, false, 0},
      {"from a corner of the floor", {-480, 30, 480}, {0, 0, 0}, false, 0},
      {"close to the ball", {0, 40, -60}, ballPos_, true, 0},
      {"shiny", start, {0, 0, 0}, true, 16},
      {"shiny and textured", {150, 60, -150}, {0, 0, 0}, false, 4},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    aim(shot.eye, shot.target);
    setLens(windowWidth, windowHeight);
    shininess_ = shot.shininess;
    // A highlight needs both a specular colour and a shininess, so they are switched on together.
    specular_ = shot.shininess > 0 ? white : black;
    const ReadBackImage shipped = drawScene(shot.texturesOff);
    // drawScene draws with whatever effect_ holds and sets each parameter again by name, so a swap
    // is enough to repeat the frame with the reference. The second swap puts the shipped effect
    // back for the next shot and for teardown.
    std::swap(effect_, reference);
    const ReadBackImage before = drawScene(shot.texturesOff);
    std::swap(effect_, reference);
    ASSERT_EQ(shipped.rgba.size(), before.rgba.size());
    std::size_t lit = 0;
    for (std::size_t i = 0; i < before.rgba.size(); i += 4) {
      // The sum is compared before it is added, so a pixel counts once when its channels total
      // more than 30.
      lit += before.rgba[i] + before.rgba[i + 1] + before.rgba[i + 2] > 30;
    }
    // Keeps two black pictures from passing as equal.
    EXPECT_GT(lit, before.rgba.size() / 4 / 10) << "the view shows the scene";
    // 60 dB allows a mean squared error of about 0.065, such as one channel in fifteen being off
    // by 1.
    EXPECT_GE(psnr(before, shipped), 60.0);
    EXPECT_LE(largestDifference(before, shipped), 2);
  }
}

TEST_F(SceneTest, KeepsDrawingTheSceneAfterAResizeAndReset) {
  // Draws before the reset, so that the effect and the device have already been used when it
  // comes.
  drawScene(true);
  constexpr int width = 480;
  constexpr int height = 200;
  ASSERT_TRUE(resizeWindow(width, height));
  // As the shell resets the device for the new client size.
  params_.backBufferWidth = width;
  params_.backBufferHeight = height;
  // The order is fixed: the effect is told of the loss before the reset and restored after it,
  // before it draws again.
  ASSERT_EQ(effect_->onLostDevice(), okResult);
  ASSERT_EQ(device_->reset(params_), okResult);
  ASSERT_EQ(effect_->onResetDevice(), okResult);
  // The camera hasn't moved, but 480 x 200 has another aspect ratio, so the projection is rebuilt
  // from the same view.
  setLens(width, height);
  const ReadBackImage image = drawScene(true);
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  const auto [ballX, ballY] = project(viewProjection_, ballPos_, width, height);
  EXPECT_GE(pixelAt(image, ballX, ballY).r, 240);
  const Vec3 floorPoint{-60, 0, -90};
  const auto [x, y] = project(viewProjection_, floorPoint, width, height);
  EXPECT_NEAR(pixelAt(image, x, y).r, spotLitFloor(floorPoint) * 255, 3);
}

TEST_F(GlRenderTest, FontDrawsYellowLinesAndExpandsTabs) {
  std::unique_ptr<Font> font;
  // The negative height asks for characters 13 high, not counting the extra space in a line. That
  // is why a line is accepted below at 13 to 18 rows.
  ASSERT_EQ(device_->createFont(-13, 0, 700, 1, false, 1, 0, 4, 0, "Arial", font), okResult);
  Rect rect{4, 2, windowWidth, windowHeight};
  beginFrame();
  // A count of -1 draws up to the terminating null. The colour is alpha, red, green, blue, so this
  // is opaque yellow. The returned height covers both lines.
  const std::int32_t height = font->drawText("FPS: 60\n\tX", -1, rect, textExpandTabs, 0xFFFFFF00u);
  ReadBackImage image = presentAndRead();
  EXPECT_GE(height, 2 * 13);
  EXPECT_LE(height, 2 * 18);

  // Starts past the last column, so a line with no bright pixel fails the upper bounds below.
  int firstColumn[2] = {windowWidth, windowWidth};
  int topRow = windowHeight;
  int bottomRow = 0;
  for (int y = 0; y < windowHeight; ++y) {
    for (int x = 0; x < windowWidth; ++x) {
      const Pixel p = pixelAt(image, x, y);
      ASSERT_LE(p.b, 1) << "text is yellow over black";
      // Smoothed edges dim red and green alike, so the two stay close at any brightness.
      ASSERT_LE(std::abs(p.r - p.g), 2);
      if (p.r > 128) {
        // The text starts at row 2, and half its height separates the lines: with a height of 30,
        // rows up to 16 belong to the first.
        const int line = y < 2 + height / 2 ? 0 : 1;
        firstColumn[line] = std::min(firstColumn[line], x);
        topRow = std::min(topRow, y);
        bottomRow = std::max(bottomRow, y);
      }
    }
  }
  EXPECT_GE(firstColumn[0], 4);
  EXPECT_LE(firstColumn[0], 6);
  EXPECT_GE(topRow, 2);
  EXPECT_LT(bottomRow, 2 + height);
  // The tab moves the second line's X to 8 average character widths (about 7 pixels each).
  EXPECT_GE(firstColumn[1], 4 + 8 * 6);
  EXPECT_LE(firstColumn[1], 4 + 8 * 9);

  // A count stops the text early: only "FP" of the first line shows.
  beginFrame();
  font->drawText("FPS: 60\n\tX", 2, rect, textExpandTabs, 0xFFFFFF00u);
  const ReadBackImage shortened = presentAndRead();
  int shortenedPixels = 0;
  for (int y = 0; y < windowHeight; ++y) {
    for (int x = 0; x < windowWidth; ++x) {
      if (pixelAt(shortened, x, y).r > 0) {
        // Two characters at no more than 10 columns each, starting at the rectangle's left edge,
        // within the first line. Any lit pixel outside this box means the count was passed over.
        ASSERT_TRUE(x >= 4 && x < 4 + 2 * 10 && y >= 2 && y < 2 + height / 2) << x << "," << y;
        ++shortenedPixels;
      }
    }
  }
  EXPECT_GT(shortenedPixels, 0);

  // The font outlives a reset of the device around its lost and reset calls.
  ASSERT_EQ(font->onLostDevice(), okResult);
  ASSERT_EQ(device_->reset(params_), okResult);
  ASSERT_EQ(font->onResetDevice(), okResult);
  beginFrame();
  EXPECT_EQ(font->drawText("FPS: 60\n\tX", -1, rect, textExpandTabs, 0xFFFFFF00u), height);
  const ReadBackImage again = presentAndRead();
  // Every byte must match the first picture, as params_ is unchanged and the same text is drawn.
  EXPECT_EQ(again.rgba, image.rgba);
}

// The lag graph's way of drawing: vertices from the caller's memory, in clip space with their own
// colours, through the effect's LagGraph technique, blended over what is there and on top of it.
TEST_F(GlRenderTest, UserVerticesDrawBlendedStripsInTheirOwnColours) {
  // 24 bytes: the position at 0 and the colour at 8, as the declaration below states. sizeof is
  // also the stride passed to the draws.
  struct ColouredVertex {
    float x, y;
    float r, g, b, a;
  };
  const VertexElement elements[] = {{0, 0, declTypeFloat2, declMethodDefault, declUsagePosition, 0},
                                    {0, 8, declTypeFloat4, declMethodDefault, declUsageColor, 0},
                                    vertexElementEnd};
  std::unique_ptr<VertexDeclaration> coloured;
  ASSERT_EQ(device_->createVertexDeclaration(elements, coloured), okResult);

  // Left half: half-transparent red over a white clear. A green line across the middle row and
  // a blue one down column 80, both opaque.
  const ColouredVertex panel[] = {{-1, 1, 1, 0, 0, 0.5f},
                                  {0, 1, 1, 0, 0, 0.5f},
                                  {-1, -1, 1, 0, 0, 0.5f},
                                  {0, -1, 1, 0, 0, 0.5f}};
  // Adding half a pixel aims at the centre of row 90, giving 1 - 90.5 / 180 * 2, about -0.0056. A
  // line on the border between two rows could land in either.
  const float middleRow = 1.0f - (90.5f / windowHeight) * 2.0f;
  const float column80 = (80.5f / windowWidth) * 2.0f - 1.0f;
  const ColouredVertex lines[] = {{-1, middleRow, 0, 1, 0, 1},
                                  {1, middleRow, 0, 1, 0, 1},
                                  {column80, 1, 0, 0, 1, 1},
                                  {column80, -1, 0, 0, 1, 1}};
  // Not beginFrame, which clears to black and the farthest depth: the blend needs a white ground
  // and the depth check needs 0.
  ASSERT_EQ(device_->clear(0, nullptr, clearTarget | clearZBuffer, 0xFFFFFFFFu, 0.0f, 0), okResult);
  ASSERT_EQ(device_->beginScene(), okResult);
  ASSERT_EQ(effect_->setTechnique(effect_->getTechniqueByName("LagGraph")), okResult);
  ASSERT_EQ(device_->setVertexDeclaration(coloured.get()), okResult);
  std::uint32_t passes = 0;
  ASSERT_EQ(effect_->begin(passes, 0), okResult);
  ASSERT_EQ(passes, 1u);
  ASSERT_EQ(effect_->beginPass(0), okResult);
  // Depth cleared to 0 would hide anything tested against it: the graph is not.
  EXPECT_EQ(device_->drawPrimitiveUp(primitiveTriangleStrip, 2, panel, sizeof(ColouredVertex)),
            okResult);
  EXPECT_EQ(device_->drawPrimitiveUp(primitiveLineStrip, 1, lines, sizeof(ColouredVertex)),
            okResult);
  EXPECT_EQ(device_->drawPrimitiveUp(primitiveLineStrip, 1, lines + 2, sizeof(ColouredVertex)),
            okResult);
  // Bad calls fail without drawing: no vertices, a stride shorter than the declaration.
  EXPECT_EQ(device_->drawPrimitiveUp(primitiveLineStrip, 1, nullptr, sizeof(ColouredVertex)),
            invalidCall);
  // The declaration reads up to byte 24 of a vertex, so a stride of 16 is too short.
  EXPECT_EQ(device_->drawPrimitiveUp(primitiveLineStrip, 1, lines, 16), invalidCall);
  effect_->endPass();
  effect_->end();
  ReadBackImage image = presentAndRead();

  // Half red over white: red stays 255, while green and blue drop to half of 255, about 128.
  const Pixel blended = pixelAt(image, 40, 40);
  EXPECT_NEAR(blended.r, 255, 2);
  EXPECT_NEAR(blended.g, 128, 3);
  EXPECT_NEAR(blended.b, 128, 3);
  const Pixel untouched = pixelAt(image, 240, 40);
  EXPECT_EQ(untouched.r + untouched.g + untouched.b, 3 * 255);
  const Pixel onLine = pixelAt(image, 240, 90);
  EXPECT_LT(onLine.r, 40);
  EXPECT_GT(onLine.g, 200);
  // Four rows above the line, still white, so the line is thin and sits where it was aimed.
  const Pixel offLine = pixelAt(image, 240, 86);
  EXPECT_EQ(offLine.r + offLine.g + offLine.b, 3 * 255);
  // Column 80 crosses the red panel, so the opaque blue has to cover what was drawn before it.
  const Pixel onColumn = pixelAt(image, 80, 40);
  EXPECT_GT(onColumn.b, 200);
  EXPECT_LT(onColumn.g, 40);

  // As on the platform, the user vertices leave no stream set: a draw from a buffer needs one.
  ASSERT_EQ(device_->beginScene(), okResult);
  device_->setVertexDeclaration(declaration_.get());
  // A stream is set on purpose before the user-memory draw, so the refusal further down shows that
  // this draw removed it.
  device_->setStreamSource(0, quad_.get(), 0, 32);
  device_->setVertexDeclaration(coloured.get());
  EXPECT_EQ(device_->drawPrimitiveUp(primitiveLineStrip, 1, lines, sizeof(ColouredVertex)),
            okResult);
  // Puts back the declaration that fits the quad, leaving the absent stream as the reason for the
  // refusal.
  device_->setVertexDeclaration(declaration_.get());
  EXPECT_EQ(device_->drawPrimitive(primitiveTriangleStrip, 0, 2), invalidCall);
  EXPECT_EQ(device_->endScene(), okResult);
}

// Text is Windows-1252, as DrawTextA takes it: 0x96 is the en dash, wider than the hyphen, and a
// byte the code page leaves unassigned draws nothing.
TEST_F(GlRenderTest, FontDrawsWindows1252Characters) {
  std::unique_ptr<Font> font;
  ASSERT_EQ(device_->createFont(-13, 0, 700, 1, false, 1, 0, 4, 0, "Arial", font), okResult);
  // Draws the text alone in a new frame and returns how many columns lie from the first bright one
  // to the last, gaps included. Bright columns 6 to 10 give 5.
  const auto litColumns = [&](const char* text) {
    Rect rect{4, 2, windowWidth, windowHeight};
    beginFrame();
    font->drawText(text, -1, rect, 0, 0xFFFFFFFFu);
    const ReadBackImage image = presentAndRead();
    int first = windowWidth;
    int last = -1;
    for (int y = 0; y < windowHeight; ++y) {
      for (int x = 0; x < windowWidth; ++x) {
        if (pixelAt(image, x, y).r > 128) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
    }
    // With no bright pixel last is still -1, below first, and the width is 0.
    return last < first ? 0 : last - first + 1;
  };
  const int hyphen = litColumns("-");
  // A single byte, 0x96, not the character's UTF-8 form, which would be three bytes.
  const int enDash = litColumns("\x96");
  EXPECT_GT(hyphen, 0);
  EXPECT_GT(enDash, hyphen + 1);
  EXPECT_GT(litColumns("\xE9"), 0) << "Latin-1 letters are there too";
  EXPECT_EQ(litColumns("\x81"), 0);
}

}  // namespace
}  // namespace rollwisp::gl
