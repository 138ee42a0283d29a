// Content loading against the fake device: the order of creation, each failure's message with
// the objects made before it left for release, unlock results ignored, an effect that can draw
// only one object or none loaded all the same, a mesh that makes no ball refused with its cause,
// the effect's compiler text, the font, the white texture, the floor quad and the placement of
// the ball and the camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>

#include "base/world.hpp"
#include "camera/chase_camera.hpp"
#include "gfx/device.hpp"
#include "motion/rolling_body.hpp"
#include "program_fixture.hpp"
#include "scene/content.hpp"
#include "scene/lag_graph.hpp"
#include "scene/scene_constants.hpp"
#include "scene/scene_render.hpp"

namespace rollwisp {
namespace {

// Each test starts with a window and a fake device but no content. The test then scripts or
// damages the fake, calls a loader, and compares the global content objects and the recorded calls
// with what it expects.
class ContentTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    createWindowAndDevice();
    // Drops the calls made while creating the window and device, so that positions in the log
    // refer to what the test itself causes.
    forgetCalls();
  }

  // The message loadContent fails with, or "" when it succeeds.
  std::string loadMessage() {
    // Only std::runtime_error is turned into text; another exception type escapes and fails the
    // test. A failure whose own text is empty also gives "", so a test that expects that has to
    // check the objects too.
    try {
      loadContent();
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "";
  }

  // Which content objects exist, in creation order.
  std::vector<bool> existing() const {
    // The order is part of the contract: FailingStepTest expects a run of true from the front, so
    // an entry out of creation order would break its rows. The lag graph's declaration is not
    // among the eight and is checked by its own test.
    return {overlayFont != nullptr,   whiteTexture != nullptr,   ballTexture != nullptr,
            floorTexture != nullptr,  lightingEffect != nullptr, floorDeclaration != nullptr,
            floorVertices != nullptr, ballMesh != nullptr};
  }
};

TEST_F(ContentTest, LoadsEverythingInOrderAndPlacesBallAndCamera) {
  ASSERT_EQ(loadMessage(), "");
  EXPECT_EQ(existing(), std::vector<bool>(8, true));

  // The floor's vertex buffer of 128 bytes is four vertices of 32 bytes each. The mesh comes last
  // here because the ball's radius is measured from its locked vertices straight after loading.
  const std::vector<std::string> creations = {
      "device.createFont",
      "device.createTexture 2 2 0 0 22 1",
      "device.createTextureFromFile Content/Textures/ball_decal_map.dds",
      "device.createTextureFromFile Content/Textures/floor_decal_map.dds",
      "device.createEffectFromFile Content/Shaders/blinn_phong.fx 0x900",
      "device.createVertexDeclaration",
      "device.createVertexBuffer 128 0 0 1",
      "device.loadMeshFromX Content/Models/ball.x 0x220",
      "mesh.lockVertexBuffer 0",
      "mesh.unlockVertexBuffer",
  };
  int previous = -1;
  // Other calls may lie between the listed ones; only their relative order counts. indexOf gives
  // -1 for a call that was not made, which is never greater than the previous position, so a
  // missing call fails here as well.
  for (const std::string& call : creations) {
    const int at = graphics.indexOf(call);
    EXPECT_GT(at, previous) << call;
    previous = at;
  }

  // A mesh of bounding radius 1: ball at (0, 2, 0), eye at (0, 3, -7) looking at the origin.
  EXPECT_EQ(ballRadius, 1.0f);
  EXPECT_EQ(ball.position.x, 0.0f);
  EXPECT_EQ(ball.position.y, 2.0f);
  EXPECT_EQ(ball.position.z, 0.0f);
  EXPECT_TRUE(ball.turnAboutWorldUp);
  // A second camera given the same lens and aim supplies the expected matrices, so the test pins
  // the arguments loading passes and not the matrix arithmetic. The aspect ratio is 960 by 540.
  ChaseCamera expected;
  expected.setLens(80.0f, 960.0f / 540.0f, 1.0f);
  expected.aim({0.0f, 3.0f, -7.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
  EXPECT_TRUE(sameMatrix(camera.projection, expected.projection));
  EXPECT_TRUE(sameMatrix(camera.view, expected.view));
  EXPECT_EQ(camera.eye.y, 3.0f);
  EXPECT_EQ(camera.eye.z, -7.0f);

  // The effect has the device's filtering from the start.
  EXPECT_GT(graphics.indexOf("effect.setValue maxAnisotropy 4"),
            graphics.indexOf("device.createEffectFromFile Content/Shaders/blinn_phong.fx 0x900"));
  EXPECT_GE(graphics.indexOf("effect.setValue minFilter 4"), 0);
}

// With radius r the ball's height is r + 1 and the eye is at (3r, -7r) in y and z. For 2.5 that
// gives 3.5, 7.5 and -17.5. Radius 1 alone could not tell a scaled distance from a fixed one.
TEST_F(ContentTest, BallAndEyeScaleWithTheMeasuredRadius) {
  graphics.setMeshRadius(2.5f, 24);
  ASSERT_EQ(loadMessage(), "");
  EXPECT_EQ(ballRadius, 2.5f);
  EXPECT_EQ(ball.position.y, 3.5f);
  EXPECT_EQ(camera.eye.y, 7.5f);
  EXPECT_EQ(camera.eye.z, -17.5f);
}

struct FailingStep {
  const char* name;
  // The recorded call that is made to fail. The two texture files go through the same device call,
  // so their keys include the path; that lets the floor's texture fail after the ball's has
  // loaded.
  std::string scriptKey;
  std::string message;
  int madeBefore;  // content objects that exist afterwards, in creation order
};

class FailingStepTest : public ContentTest, public testing::WithParamInterface<FailingStep> {};

TEST_P(FailingStepTest, StopsWithItsMessageAndKeepsWhatWasMade) {
  const FailingStep& step = GetParam();
  // The failure has to be scripted before loading starts, since the loader runs through all its
  // steps in one call.
  graphics.script(step.scriptKey, {outOfMemory});
  EXPECT_EQ(loadMessage(), step.message);
  // Builds the expected prefix: with madeBefore 3, the font, the white texture and the ball's
  // texture exist and the other five do not. The count must stay within 0 to 8, or the fill would
  // run outside the vector.
  std::vector<bool> expected(8, false);
  std::fill(expected.begin(), expected.begin() + step.madeBefore, true);
  EXPECT_EQ(existing(), expected);
}

// The three white texture rows all expect 1, because a half-made texture is released and not kept.
// A failed lock of the floor's buffer or of the mesh leaves that object in place, hence 7 and 8.
// The effect row supplies no compiler text, so the loader's own message is expected. The names
// label the tests and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Steps, FailingStepTest,
    testing::Values(
        FailingStep{"Font", "device.createFont", "Failed to create font.", 0},
        FailingStep{"WhiteTexture", "device.createTexture", "Failed to create null texture.", 1},
        FailingStep{"WhiteSurface", "texture2x2.getSurfaceLevel", "Failed to create null texture.",
                    1},
        FailingStep{"WhiteLock", "surface.lockRect", "Failed to create null texture.", 1},
        FailingStep{"BallTexture",
                    "device.createTextureFromFile Content/Textures/ball_decal_map.dds",
                    "Failed to load texture: ball_decal_map.dds.", 2},
        FailingStep{"FloorTexture",
                    "device.createTextureFromFile Content/Textures/floor_decal_map.dds",
                    "Failed to load texture: floor_decal_map.dds.", 3},
        FailingStep{"EffectWithoutText", "device.createEffectFromFile",
                    "Failed to load shader: blinn_phong.fx.", 4},
        FailingStep{"Declaration", "device.createVertexDeclaration",
                    "Failed to create floor vertex declaration.", 5},
        FailingStep{"VertexBuffer", "device.createVertexBuffer",
                    "Failed to create floor vertex buffer.", 6},
        FailingStep{"VertexBufferLock", "vertexBuffer.lock", "Failed to lock floor vertex buffer.",
                    7},
        FailingStep{"Mesh", "device.loadMeshFromX", "Failed to load mesh: ball.x.", 7},
        FailingStep{"MeshLock", "mesh.lockVertexBuffer", "Failed to lock ball mesh vertex buffer.",
                    8}),
    [](const testing::TestParamInfo<FailingStep>& info) { return info.param.name; });

TEST_F(ContentTest, LagGraphDeclarationComesLastAndFailsWithItsMessage) {
  // The floor's declaration is made first and succeeds.
  graphics.script("device.createVertexDeclaration", {okResult, outOfMemory});
  // The scripted results are used up in order: the floor's declaration takes the success and the
  // lag graph's takes the failure. Both go through the same device call, so the key alone could
  // not tell them apart.
  EXPECT_EQ(loadMessage(), "Failed to create lag graph vertex declaration.");
  EXPECT_EQ(existing(), std::vector<bool>(8, true));
  EXPECT_EQ(lagGraphDeclaration, nullptr);
  EXPECT_EQ(graphics.callsStartingWith("device.createVertexDeclaration").size(), 2u);
  EXPECT_GT(graphics.calls.size(), 0u);
  // The failing call is also the last one recorded, so loading neither goes on to another step nor
  // releases anything through the device's log afterwards.
  EXPECT_EQ(graphics.calls.back(), "device.createVertexDeclaration");
}

TEST_F(ContentTest, WhatTheUnlocksReturnIsIgnored) {
  for (const char* unlock :
       {"surface.unlockRect", "vertexBuffer.unlock", "mesh.unlockVertexBuffer"}) {
    graphics.script(unlock, {failResult});
  }
  ASSERT_EQ(loadMessage(), "");
  EXPECT_EQ(existing(), std::vector<bool>(8, true));
  EXPECT_EQ(ballRadius, 1.0f);
  for (const char* unlock :
       {"surface.unlockRect", "vertexBuffer.unlock", "mesh.unlockVertexBuffer"}) {
    // Shows that each unlock really was called. Without this, a loader that skipped the unlocks
    // would leave the scripted failures unused and still pass.
    EXPECT_GE(graphics.indexOf(unlock), 0) << unlock;
  }
}

// An effect that cannot draw one of the objects still loads: that object is skipped every frame
// while the other and the overlay are drawn.
struct PartialEffect {
  const char* name;
  // Applied to the fake before loading, so the effect is already incomplete when it is created.
  std::function<void(FakeGraphics&)> damage;
  bool drawsBall;
  bool drawsFloor;
};

class PartialEffectTest : public ContentTest, public testing::WithParamInterface<PartialEffect> {};

TEST_P(PartialEffectTest, LoadsAndSkipsOnlyTheObjectItCannotDraw) {
  const PartialEffect& effect = GetParam();
  effect.damage(graphics);
  ASSERT_EQ(loadMessage(), "");
  EXPECT_EQ(existing(), std::vector<bool>(8, true));
  // Several frames are drawn to show that the skipping lasts and that one skipped object does not
  // stop later frames. The log is cleared for each, so a draw from an earlier frame cannot count
  // for this one.
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    forgetCalls();
    drawFrame();
    // Comparing the search result with the flag checks both directions: the ball must be drawn
    // when the effect can draw it and must not be when it cannot.
    EXPECT_EQ(graphics.indexOf("mesh.drawSubset 0") >= 0, effect.drawsBall);
    EXPECT_EQ(graphics.indexOf("device.drawPrimitive 5 0 2") >= 0, effect.drawsFloor);
    EXPECT_GE(graphics.indexOf("font.drawText"), 0);
    EXPECT_GE(graphics.indexOf("device.present"), 0);
  }
}

// The floor depends on the spot technique and the ball on the directional one, so losing either
// drops just its own object. A technique that exists with no passes has the same outcome as a
// missing one. Setting passCount to 0 takes the passes from both.
INSTANTIATE_TEST_SUITE_P(
    Effects, PartialEffectTest,
    testing::Values(
        PartialEffect{"NoSpotTechnique",
                      [](FakeGraphics& g) { g.missingTechniques.insert("PerPixelSpotLighting"); },
                      true, false},
        PartialEffect{
            "NoDirectionalTechnique",
            [](FakeGraphics& g) { g.missingTechniques.insert("PerPixelDirectionalLighting"); },
            false, true},
        PartialEffect{"SpotTechniqueWithoutPass",
                      [](FakeGraphics& g) { g.techniquePasses["PerPixelSpotLighting"] = 0; }, true,
                      false},
        PartialEffect{"NoTechniqueWithAPass", [](FakeGraphics& g) { g.passCount = 0; }, false,
                      false}),
    [](const testing::TestParamInfo<PartialEffect>& info) { return info.param.name; });

TEST_F(ContentTest, ATechniqueOfNoPassesGetsBeginAndEndAndNoDraw) {
  graphics.techniquePasses["PerPixelSpotLighting"] = 0;
  ASSERT_EQ(loadMessage(), "");
  // Loading sets values on the effect too; clearing the log leaves just the calls drawFloor makes.
  forgetCalls();
  drawFloor();
  const std::vector<std::string> calls = graphics.callsStartingWith("effect.");
  const auto selected =
      std::find(calls.begin(), calls.end(), "effect.setTechnique PerPixelSpotLighting");
  // Must stop the test when the technique was never selected, because selected + 1 below would
  // step beyond the end of the vector.
  ASSERT_NE(selected, calls.end());
  // Compares everything after the selection, so a pass begun or a value set between begin and end
  // would fail as well.
  EXPECT_EQ(std::vector<std::string>(selected + 1, calls.end()),
            (std::vector<std::string>{"effect.begin 0", "effect.end"}));
  EXPECT_EQ(graphics.indexOf("device.drawPrimitive 5 0 2"), -1);
}

// A mesh that loads but makes no ball stops loading with the mesh's message, and standard error
// says why; what was made stays for release, the mesh included.
struct UnusableMesh {
  const char* name;
  std::function<void(FakeGraphics&)> damage;
  // The reason expected on standard error. The exception's message is the same for each of these
  // meshes, so this text is what tells them apart.
  std::string cause;
};

class UnusableMeshTest : public ContentTest, public testing::WithParamInterface<UnusableMesh> {};

TEST_P(UnusableMeshTest, IsRefusedWithTheMeshMessageAndItsCause) {
  const UnusableMesh& mesh = GetParam();
  mesh.damage(graphics);
  testing::internal::CaptureStderr();
  const std::string message = loadMessage();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(message, "Failed to load mesh: ball.x.");
  // All eight exist, since the mesh object itself was created before its contents were refused.
  EXPECT_EQ(existing(), std::vector<bool>(8, true));
  // The radius keeps its reset value: a NaN or infinite measurement must not reach the global that
  // the ball's placement and rolling use.
  EXPECT_EQ(ballRadius, 0.0f);
  // The mesh path is relative, so the report names the working directory it was looked up from.
  // The test asks for that directory at run time because it depends on where the tests are
  // started.
  EXPECT_EQ(errors, "Content/Models/ball.x (in " + std::filesystem::current_path().string() +
                        "): " + mesh.cause + "\n");
}

// Vertices of 32 bytes with the given positions.
void setPositions(FakeGraphics& g, const std::vector<Vector3>& positions) {
  // Stride, count and bytes have to agree, since a reader walks count times stride bytes. Each
  // position fills the start of its vertex and the rest stays zero; vertex 1, for example, begins
  // at byte 32.
  g.meshStride = 32;
  g.meshVertexCount = static_cast<std::uint32_t>(positions.size());
  g.meshVertexBytes.assign(positions.size() * 32, 0);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    std::memcpy(g.meshVertexBytes.data() + i * 32, &positions[i], sizeof(Vector3));
  }
}

void onePointRepeated(FakeGraphics& g) {
  // The point lies away from the origin on purpose. Measured from the vertices' centre the radius
  // is 0, while measured from the origin it would be about 1.73 and the mesh would seem usable.
  setPositions(g, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
}

// Finite positions whose sum, and so whose mean, overflows.
void meanOverflows(FakeGraphics& g) {
  // A float holds at most about 3.4e38. Added in this order, the first two give 6e38, which
  // becomes infinity, and the third cannot bring it back, although the true mean of 1e38 would
  // fit.
  setPositions(g, {{3e38f, 0, 0}, {3e38f, 0, 0}, {-3e38f, 0, 0}});
}

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
const char onePoint[] = "its vertices all lie at one point, so the ball has no size";
const char notFinite[] = "its positions are not all finite numbers";

// WithoutFaces leaves the vertices as they were, so it shows that the face count is checked in its
// own right. The NaN and infinite rows must report non-finite positions, while the 3e38 rows have
// finite input that overflows during measuring and so need the other text.
INSTANTIATE_TEST_SUITE_P(
    Meshes, UnusableMeshTest,
    testing::Values(
        UnusableMesh{"WithoutFaces", [](FakeGraphics& g) { g.meshFaceCount = 0; },
                     "it holds no faces, so there is no ball to draw"},
        UnusableMesh{"WithoutVertices", [](FakeGraphics& g) { g.meshVertexCount = 0; },
                     "it has no vertices, so there is no ball to draw"},
        UnusableMesh{"OfRadiusZero", [](FakeGraphics& g) { g.setMeshRadius(0.0f); }, onePoint},
        UnusableMesh{"OfOnePointRepeated", onePointRepeated, onePoint},
        UnusableMesh{"OfNanPositions", [](FakeGraphics& g) { g.setMeshRadius(nan); }, notFinite},
        UnusableMesh{"OfInfinitePositions", [](FakeGraphics& g) { g.setMeshRadius(inf); },
                     notFinite},
        // Finite positions whose distance from the centre overflows.
        UnusableMesh{"OfInfiniteRadius", [](FakeGraphics& g) { g.setMeshRadius(3e38f); },
                     "its positions lie too far apart for a float to hold the ball's size"},
        UnusableMesh{"WhoseMeanOverflows", meanOverflows,
                     "its positions lie too far apart for a float to hold the ball's size"}),
    [](const testing::TestParamInfo<UnusableMesh>& info) { return info.param.name; });

TEST_F(ContentTest, WhiteTextureFailureReleasesWhatItMade) {
  graphics.script("surface.lockRect", {failResult});
  EXPECT_FALSE(createWhiteTexture());
  EXPECT_EQ(whiteTexture, nullptr);
  // The surface is released before the texture it came from. The list is exact, so a leak or a
  // second release of either fails the test.
  EXPECT_EQ(graphics.released, (std::vector<std::string>{"surface", "texture2x2"}));
}

TEST_F(ContentTest, MeshThatCannotHoldAPositionCountsAsALockFailure) {
  struct Case {
    const char* name;
    std::uint32_t stride;
    bool nullPointer;
    const char* cause;
  };
  const char* tooSmall = "its vertices are too small to hold a position";
  // A position is three floats, 12 bytes, so strides of 8 and 0 cannot hold one. These cases end
  // with the lock's message and not the load's, though the lock call itself succeeds.
  for (const Case& c :
       {Case{"stride 8", 8, false, tooSmall}, Case{"stride 0", 0, false, tooSmall},
        Case{"null vertices", 32, true, "the device gives no access to its vertices"}}) {
    SCOPED_TRACE(c.name);
    // The case before leaves its objects and mesh behind, so the content state is reset before
    // loading again.
    resetContentState();
    graphics.meshStride = c.stride;
    graphics.meshLockGivesNull = c.nullPointer;
    forgetCalls();
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadMessage(), "Failed to lock ball mesh vertex buffer.");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Content/Models/ball.x (in " +
                                                          std::filesystem::current_path().string() +
                                                          "): " + c.cause + "\n");
    // The lock itself succeeded, so it is undone.
    EXPECT_GE(graphics.indexOf("mesh.unlockVertexBuffer"), 0);
    EXPECT_EQ(ballRadius, 0.0f);
  }
}

TEST_F(ContentTest, EffectCompilerTextBecomesTheMessage) {
  struct Case {
    const char* name;
    std::vector<char> bytes;
    std::string message;
  };
  const std::string error = "blinn_phong.fx(12): syntax error";
  // The text must end at the first NUL, which the extra 'x' behind it proves. The unterminated
  // copy must instead end at the buffer's size, since there is no NUL to stop a reader.
  std::vector<char> terminated(error.begin(), error.end());
  terminated.push_back('\0');
  terminated.push_back('x');  // beyond the NUL: not part of the text
  const std::vector<char> unterminated(error.begin(), error.end());
  for (const Case& c : {Case{"terminated", terminated, error},
                        Case{"without NUL", unterminated, error}, Case{"empty", {}, ""}}) {
    SCOPED_TRACE(c.name);
    resetContentState();
    // Otherwise the "errors" entry from an earlier case would satisfy the release check below.
    graphics.released.clear();
    graphics.effectErrors = c.bytes;
    graphics.script("device.createEffectFromFile", {failResult});
    EXPECT_EQ(loadMessage(), c.message);
    // In the empty case the message is "", the same as loadMessage gives on success, so the
    // missing effect is what shows that loading failed. An empty buffer still counts as the
    // compiler's text and does not bring back the loader's own message.
    EXPECT_EQ(lightingEffect, nullptr);
    EXPECT_NE(std::find(graphics.released.begin(), graphics.released.end(), "errors"),
              graphics.released.end());
  }
}

TEST_F(ContentTest, EffectWarningsOfASuccessfulCompileAreDropped) {
  graphics.effectErrors = std::vector<char>{'w', 'a', 'r', 'n', '\0'};
  EXPECT_TRUE(loadLightingEffect());
  EXPECT_NE(lightingEffect, nullptr);
}

TEST_F(ContentTest, FontHeightFollowsTheScreenDensity) {
  struct Case {
    std::int32_t dpi;
    std::int32_t height;
  };
  // The heights are -(10 * dpi / 72) with the fraction dropped: 120 gives 16.67 and so -16, not
  // -17. In Windows font creation a negative height asks for a character height and not a cell
  // height. A density of 0 gives height 0 and the font is still created.
  for (const Case& c : {Case{96, -13}, Case{120, -16}, Case{144, -20}, Case{0, 0}}) {
    SCOPED_TRACE(c.dpi);
    windows.dpiY = c.dpi;
    graphics.fontCreations.clear();
    ASSERT_TRUE(createOverlayFont());
    ASSERT_EQ(graphics.fontCreations.size(), 1u);
    const FakeGraphics::FontCreation& font = graphics.fontCreations[0];
    EXPECT_EQ(font.height, c.height);
    EXPECT_EQ(font.width, 0u);
    EXPECT_EQ(font.weight, 700u);
    EXPECT_EQ(font.mipLevels, 1u);
    EXPECT_FALSE(font.italic);
    EXPECT_EQ(font.charSet, 1u);
    EXPECT_EQ(font.outputPrecision, 0u);
    EXPECT_EQ(font.pitchAndFamily, 0u);
    EXPECT_EQ(font.faceName, "Arial");
  }
}

TEST_F(ContentTest, FontQualityIsChosenFromTheVersionOnce) {
  struct Case {
    std::uint32_t version;
    std::uint32_t quality;
  };
  // The low byte is the major version and the next byte the minor, as Windows' GetVersion packs
  // them. Quality 5 goes to 5.1 (0x0105) and to major versions 6 and 10; 4.0, 5.0 and 5.2 get 4.
  // 0x1F0005 shows that the bits above the low word are ignored.
  const Case cases[] = {{0x0006, 5}, {0x000A, 5}, {0x0105, 5}, {0x0005, 4},
                        {0x0205, 4}, {0x0004, 4}, {0x0106, 5}, {0x1F0005, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // The choice is remembered between font creations, so without a reset each case would get the
    // quality of the first.
    resetContentState();
    graphics.fontCreations.clear();
    windows.systemVersion = c.version;
    ASSERT_TRUE(createOverlayFont());
    // A later version change does not change the choice.
    windows.systemVersion = c.quality == 5 ? 0x0004 : 0x000A;
    // The version now set would give the opposite quality if it were looked at again, so equal
    // values in both creations prove the first choice was kept.
    ASSERT_TRUE(createOverlayFont());
    ASSERT_EQ(graphics.fontCreations.size(), 2u);
    EXPECT_EQ(graphics.fontCreations[0].quality, c.quality);
    EXPECT_EQ(graphics.fontCreations[1].quality, c.quality);
  }
}

TEST_F(ContentTest, WhiteTextureFillsEveryByteOfBothRows) {
  // Pitch is the distance in bytes between rows and may exceed the width of two texels. The fill
  // covers the padding too: pitch 12 means 24 bytes of 0xFF.
  for (std::int32_t pitch : {8, 16, 12}) {
    SCOPED_TRACE(pitch);
    resetContentState();
    graphics.surfacePitch = pitch;
    ASSERT_TRUE(createWhiteTexture());
    const std::size_t rows = 2 * static_cast<std::size_t>(pitch);
    ASSERT_EQ(graphics.surfaceBytes.size(), rows + graphics.surfaceGuardBytes);
    for (std::size_t i = 0; i < graphics.surfaceBytes.size(); ++i) {
      // The bytes after the second row are guards and must still be zero, which catches a fill
      // that runs too far.
      EXPECT_EQ(graphics.surfaceBytes[i], i < rows ? 0xFF : 0x00) << "byte " << i;
    }
    EXPECT_GE(graphics.indexOf("surface.unlockRect"), 0);
  }
}

TEST_F(ContentTest, FloorIsAClockwiseQuadWithRepeatedTexture) {
  // Width and depth differ, as do the two repeat counts, so swapping either pair would show. 1024
  // by 512 centred on the origin gives x of ±512 and z of ±256.
  buildFloor(1024.0f, 512.0f, 4.0f, 2.0f);
  ASSERT_EQ(graphics.vertexBufferBytes.size(), 128u);
  FloorVertex v[4];
  // FloorVertex has to stay at 32 bytes: four of them take exactly the 128 bytes checked above,
  // and a larger struct would make this copy read past the buffer.
  std::memcpy(v, graphics.vertexBufferBytes.data(), sizeof(v));
  // Columns are position, texture coordinates and normal. Seen from above with +z away from the
  // viewer, the first three vertices run far left, far right, near left, which is clockwise.
  const float expected[4][8] = {{-512, 0, 256, 0, 0, 0, 1, 0},
                                {512, 0, 256, 4, 0, 0, 1, 0},
                                {-512, 0, -256, 0, 2, 0, 1, 0},
                                {512, 0, -256, 4, 2, 0, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const float got[8] = {v[i].position.x,  v[i].position.y, v[i].position.z, v[i].texCoord[0],
                          v[i].texCoord[1], v[i].normal.x,   v[i].normal.y,   v[i].normal.z};
    for (int f = 0; f < 8; ++f) {
      EXPECT_EQ(got[f], expected[i][f]) << "field " << f;
    }
  }
  // The exact list shows one lock matched by one unlock.
  EXPECT_EQ(graphics.callsStartingWith("vertexBuffer."),
            (std::vector<std::string>{"vertexBuffer.lock 0 0 0", "vertexBuffer.unlock"}));

  ASSERT_EQ(graphics.declarations.size(), 1u);
  const std::vector<VertexElement>& e = graphics.declarations[0];
  ASSERT_EQ(e.size(), 4u);
  // Columns follow the comparisons below: stream, offset, type, method, usage, usage index. The
  // offsets must match FloorVertex: 12 bytes of position, then 8 of texture coordinates, so the
  // normal starts at 20. The last row, with stream 0xFF, is Direct3D's end marker and describes no
  // field.
  const int layout[4][6] = {
      {0, 0, 2, 0, 0, 0}, {0, 12, 1, 0, 5, 0}, {0, 20, 2, 0, 3, 0}, {0xFF, 0, 17, 0, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(e[i].stream, layout[i][0]);
    EXPECT_EQ(e[i].offset, layout[i][1]);
    EXPECT_EQ(e[i].type, layout[i][2]);
    EXPECT_EQ(e[i].method, layout[i][3]);
    EXPECT_EQ(e[i].usage, layout[i][4]);
    EXPECT_EQ(e[i].usageIndex, layout[i][5]);
  }
}

}  // namespace
}  // namespace rollwisp
