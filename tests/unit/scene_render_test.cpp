// Drawing one frame against the fake device and effect: the order of the calls, the parameters
// with their byte counts and values, and what a failing scene, technique, begin or pass skips.

#include <gtest/gtest.h>

#include "camera/chase_camera.hpp"
#include "motion/rolling_body.hpp"
#include "program_fixture.hpp"
#include "scene/content.hpp"
#include "scene/lighting_parameters.hpp"
#include "scene/scene_constants.hpp"
#include "scene/scene_render.hpp"
#include "scene/view_options.hpp"

namespace rollwisp {
namespace {

// Checks a frame by comparing the fakes' recorded call strings with expected lists, so both the
// order and the arguments of the calls count. The string tables are the building blocks: concat
// joins them into the sequence for a frame, and a failure case swaps or drops the part it affects.
// The fixture loads the content, poses the ball and camera and then clears the call log, so each
// test starts from an empty log. Values that the strings don't show are read from the fake
// effect's maps, which hold what was last set under a parameter's name. Tests that take a
// parameter or technique away must look the handles up again before drawing, because drawing uses
// the ones cached at load.
const std::vector<std::string> ballParameters = {
    "effect.setMatrix worldMatrix",
    "effect.setMatrix worldInverseTransposeMatrix",
    "effect.setMatrix worldViewProjectionMatrix",
    "effect.setValue cameraPos 12",
    "effect.setValue globalAmbient 16",
    "effect.setValue light.dir 12",
    "effect.setValue light.ambient 16",
    "effect.setValue light.diffuse 16",
    "effect.setValue light.specular 16",
    "effect.setValue material.ambient 16",
    "effect.setValue material.diffuse 16",
    "effect.setValue material.emissive 16",
    "effect.setValue material.specular 16",
    "effect.setFloat material.shininess",
    "effect.setTexture colorMapTexture ball_decal_map.dds",
};

// The number after a setValue name is its byte count: 12 for three floats, 16 for four. This list
// has every name in ballParameters plus the light's position, two cones and radius, which lets the
// lookup test use it as the full set of names.
const std::vector<std::string> floorParameters = {
    "effect.setMatrix worldMatrix",
    "effect.setMatrix worldInverseTransposeMatrix",
    "effect.setMatrix worldViewProjectionMatrix",
    "effect.setValue cameraPos 12",
    "effect.setValue globalAmbient 16",
    "effect.setValue light.dir 12",
    "effect.setValue light.pos 12",
    "effect.setValue light.ambient 16",
    "effect.setValue light.diffuse 16",
    "effect.setValue light.specular 16",
    "effect.setFloat light.spotInnerCone",
    "effect.setFloat light.spotOuterCone",
    "effect.setFloat light.radius",
    "effect.setValue material.ambient 16",
    "effect.setValue material.diffuse 16",
    "effect.setValue material.emissive 16",
    "effect.setValue material.specular 16",
    "effect.setFloat material.shininess",
    "effect.setTexture colorMapTexture floor_decal_map.dds",
};

const std::vector<std::string> ballDraw = {
    "effect.setTechnique PerPixelDirectionalLighting",
    "effect.begin 0",
    "effect.beginPass 0",
    "mesh.drawSubset 0",
    "effect.endPass",
    "effect.end",
};

// Unlike the mesh, the floor needs its vertex declaration and stream bound by hand, and that
// happens after the technique is accepted and before begin. The stream's last number is the
// stride, 32 bytes a vertex; the draw starts at vertex 0 and makes two primitives.
const std::vector<std::string> floorDraw = {
    "effect.setTechnique PerPixelSpotLighting",
    "device.setVertexDeclaration declaration",
    "device.setStreamSource 0 vertexBuffer 0 32",
    "effect.begin 0",
    "effect.beginPass 0",
    "device.drawPrimitive 5 0 2",
    "effect.endPass",
    "effect.end",
};

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// Reads a recorded parameter back as a T. A wrong size fails the test but doesn't stop it, so the
// copy is limited to the smaller of the two sizes and neither buffer is overrun.
template <typename T>
T valueOf(const std::vector<std::uint8_t>& bytes) {
  T value{};
  EXPECT_EQ(bytes.size(), sizeof(T));
  std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof(T)));
  return value;
}

// The size is compared first, so memcmp never reads past a short recording. A parameter that was
// never set reads as an empty vector from the map and gives false for a nonzero size.
bool sameBytes(const std::vector<std::uint8_t>& bytes, const void* data, std::size_t size) {
  return bytes.size() == size && std::memcmp(bytes.data(), data, size) == 0;
}

class SceneRenderTest : public ProgramTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it installs the fakes on which the window, device and
    // content are then made.
    ProgramTest::SetUp();
    createWindowAndDevice();
    loadContent();
    // A ball away from the origin and a camera looking at it from the side.
    ball.position = {10.0f, 2.0f, -30.0f};
    ball.advance(0.0f);
    // From eye to ball is (-30, -4, -10): no component is zero and no two are equal, so swapped
    // axes would show in the compared values.
    camera.aim({40.0f, 6.0f, -20.0f}, ball.position, {0.0f, 1.0f, 0.0f});
    forgetCalls();
  }

  // The calls without the overlay's and the frame's own.
  std::vector<std::string> drawCalls() const {
    std::vector<std::string> calls;
    for (const std::string& call : graphics.calls) {
      // rfind with position 0 can match only at the start, so this is a prefix test. It drops
      // clear, beginScene, endScene, present and the font's text.
      if (call.rfind("effect.", 0) == 0 || call.rfind("mesh.", 0) == 0 ||
          call.rfind("device.set", 0) == 0 || call.rfind("device.draw", 0) == 0) {
        calls.push_back(call);
      }
    }
    return calls;
  }
};

TEST_F(SceneRenderTest, FrameDrawsBallFloorAndTextInsideTheSceneThenPresents) {
  drawFrame();
  const std::vector<std::string> frame =
      concat({{"device.clear 0 null 3 0x0 1 0", "device.beginScene"},
              ballParameters,
              ballDraw,
              floorParameters,
              floorDraw,
              {"font.drawText", "device.endScene", "device.present"}});
  EXPECT_EQ(graphics.calls, frame);
}

TEST_F(SceneRenderTest, BallParametersCarryItsWorldTheCameraAndTheLightAlongTheView) {
  drawBall();
  // Multiplied in the order world, view, projection, one step at a time. sameMatrix compares
  // bytes, and grouping the products differently could round differently and fail.
  Matrix4 worldView;
  matrixMultiply(worldView, ball.world, camera.view);
  Matrix4 wvp;
  matrixMultiply(wvp, worldView, camera.projection);
  EXPECT_TRUE(sameMatrix(graphics.effectMatrices["worldMatrix"], ball.world));
  // The world matrix itself is expected here, not a computed inverse transpose: a pure rotation is
  // its own inverse transpose.
  EXPECT_TRUE(sameMatrix(graphics.effectMatrices["worldInverseTransposeMatrix"], ball.world));
  EXPECT_TRUE(sameMatrix(graphics.effectMatrices["worldViewProjectionMatrix"], wvp));
  EXPECT_TRUE(sameBytes(graphics.effectValues["cameraPos"], &camera.eye, 12));
  EXPECT_TRUE(sameBytes(graphics.effectValues["light.dir"], &camera.viewDir, 12));
  EXPECT_TRUE(sameBytes(graphics.effectValues["globalAmbient"], &globalAmbient, 16));
  EXPECT_TRUE(sameBytes(graphics.effectValues["light.diffuse"], &spotLight.diffuse, 16));
  EXPECT_TRUE(sameBytes(graphics.effectValues["material.diffuse"], &sceneMaterial.diffuse, 16));
  EXPECT_EQ(graphics.effectFloats["material.shininess"], sceneMaterial.shininess);
  EXPECT_EQ(graphics.effectTextures["colorMapTexture"], ballTexture.get());
}

TEST_F(SceneRenderTest, FloorParametersCarryTheIdentityWorldAndTheSpotLight) {
  drawFloor();
  // The floor's world is the identity, so it drops out and view times projection is left.
  Matrix4 vp;
  matrixMultiply(vp, camera.view, camera.projection);
  EXPECT_TRUE(sameMatrix(graphics.effectMatrices["worldMatrix"], identityMatrix()));
  EXPECT_TRUE(sameMatrix(graphics.effectMatrices["worldInverseTransposeMatrix"], identityMatrix()));
  EXPECT_TRUE(sameMatrix(graphics.effectMatrices["worldViewProjectionMatrix"], vp));
  EXPECT_TRUE(sameBytes(graphics.effectValues["cameraPos"], &camera.eye, 12));
  const Vector3 dir = valueOf<Vector3>(graphics.effectValues["light.dir"]);
  EXPECT_EQ(dir.y, -1.0f);
  const Vector3 pos = valueOf<Vector3>(graphics.effectValues["light.pos"]);
  EXPECT_EQ(pos.y, 512.0f);
  // The cones are in radians, 30 and 100 degrees, and are compared exactly.
  EXPECT_EQ(graphics.effectFloats["light.spotInnerCone"], 0.52359879f);
  EXPECT_EQ(graphics.effectFloats["light.spotOuterCone"], 1.7453293f);
  EXPECT_EQ(graphics.effectFloats["light.radius"], 1024.0f);
  EXPECT_EQ(graphics.effectTextures["colorMapTexture"], floorTexture.get());
}

TEST_F(SceneRenderTest, TexturesOffSamplesTheWhiteTextureOnBoth) {
  texturesOff = true;
  drawBall();
  // This has to be checked before drawFloor, which sets the same parameter and overwrites the map
  // entry. The call list at the end confirms that each object made its own set.
  EXPECT_EQ(graphics.effectTextures["colorMapTexture"], whiteTexture.get());
  drawFloor();
  EXPECT_EQ(graphics.effectTextures["colorMapTexture"], whiteTexture.get());
  EXPECT_EQ(graphics.callsStartingWith("effect.setTexture"),
            (std::vector<std::string>{"effect.setTexture colorMapTexture texture2x2",
                                      "effect.setTexture colorMapTexture texture2x2"}));
}

TEST_F(SceneRenderTest, TechniquesAndParametersAreLookedUpOnceWhenTheEffectLoads) {
  // Loaded again on the same device, this time watched.
  resetContentState();
  forgetCalls();
  loadContent();
  std::vector<std::string> lookups = graphics.callsStartingWith("effect.get");
  std::vector<std::string> expected = {"effect.getTechniqueByName PerPixelDirectionalLighting",
                                       "effect.getTechniqueByName PerPixelSpotLighting",
                                       "effect.getTechniqueByName LagGraph"};
  // Every parameter either object sets, once.
  for (const std::string& set : floorParameters) {
    // Cuts out the word between the first and second space: "effect.setValue light.dir 12" gives
    // nameStart 16 and the nine characters "light.dir". With no second space, as for
    // "effect.setMatrix worldMatrix", find returns npos, the length becomes huge and substr stops
    // at the end of the string.
    const std::size_t nameStart = set.find(' ') + 1;
    const std::string name = set.substr(nameStart, set.find(' ', nameStart) - nameStart);
    expected.push_back("effect.getParameterByName null " + name);
  }
  // Then the load's own settings, once each.
  expected.insert(expected.end(), {"effect.getParameterByName null maxAnisotropy",
                                   "effect.getParameterByName null minFilter"});
  // Vectors compare in order, so the lookups must follow the order of floorParameters as well as
  // its names.
  EXPECT_EQ(lookups, expected);
  EXPECT_LT(graphics.indexOf("device.createEffectFromFile Content/Shaders/blinn_phong.fx 0x900"),
            graphics.indexOf(expected.front()));

  forgetCalls();
  for (int frame = 0; frame < 3; ++frame) {
    drawFrame();
  }
  EXPECT_TRUE(graphics.callsStartingWith("effect.get").empty());
  // Shows that the three frames really drew, so the absence of lookups above means something.
  EXPECT_EQ(graphics.callsStartingWith("mesh.drawSubset").size(), 3u);
}

TEST_F(SceneRenderTest, ParameterTheEffectLacksIsNotSetAndTheObjectStillDraws) {
  graphics.missingParameters.insert("light.pos");
  // Handles are cached at load, so the missing name takes effect only once they are found again.
  lightingParameters = findLightingParameters(*lightingEffect);
  graphics.effectValues.clear();
  drawFloor();
  EXPECT_EQ(graphics.effectValues.count("light.pos"), 0u);
  // The set call is still made, with a null handle and the same 12 bytes; it just stores nothing
  // under the name.
  EXPECT_GE(graphics.indexOf("effect.setValue null 12"), 0);
  EXPECT_EQ(graphics.effectValues.count("light.dir"), 1u);
  EXPECT_GE(graphics.indexOf("device.drawPrimitive 5 0 2"), 0);
}

TEST_F(SceneRenderTest, FailedBeginSceneSkipsTheWholeFrame) {
  // With beginScene failing, neither endScene nor present may follow.
  graphics.script("device.beginScene", {deviceLost});
  drawFrame();
  EXPECT_EQ(graphics.calls,
            (std::vector<std::string>{"device.clear 0 null 3 0x0 1 0", "device.beginScene"}));
}

TEST_F(SceneRenderTest, MissingSpotTechniqueSkipsOnlyTheFloorEveryFrame) {
  graphics.missingTechniques.insert("PerPixelSpotLighting");
  lightingParameters = findLightingParameters(*lightingEffect);
  // The second frame shows that the failure repeats in the same way and leaves nothing behind that
  // changes the next frame.
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    forgetCalls();
    drawFrame();
    // The floor's parameters are still set before its null technique is tried; what is skipped is
    // everything after it, from the vertex declaration to the draw.
    EXPECT_EQ(drawCalls(),
              concat({ballParameters, ballDraw, floorParameters, {"effect.setTechnique null"}}));
    EXPECT_GE(graphics.indexOf("font.drawText"), 0);
    EXPECT_GE(graphics.indexOf("device.present"), 0);
  }
}

TEST_F(SceneRenderTest, MissingDirectionalTechniqueSkipsOnlyTheBall) {
  graphics.missingTechniques.insert("PerPixelDirectionalLighting");
  lightingParameters = findLightingParameters(*lightingEffect);
  drawFrame();
  EXPECT_EQ(graphics.indexOf("mesh.drawSubset 0"), -1);
  EXPECT_GE(graphics.indexOf("device.drawPrimitive 5 0 2"), 0);
  EXPECT_GE(graphics.indexOf("font.drawText"), 0);
}

// Three pairing rules are held here. A begin that succeeds is matched by end even with zero
// passes, a begin that fails gets no end, and a beginPass that fails gets neither a draw nor an
// endPass while the next pass still runs.
TEST_F(SceneRenderTest, PassesFollowTheTechniqueAndAFailedPassIsSkipped) {
  struct Case {
    const char* name;
    std::uint32_t passes;
    std::vector<HResult> beginPassResults;
    HResult beginResult;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"zero passes", 0, {}, okResult, {"effect.begin 0", "effect.end"}},
      {"begin fails", 2, {}, failResult, {"effect.begin 0"}},
      {"first of two passes fails",
       2,
       {failResult},
       okResult,
       {"effect.begin 0", "effect.beginPass 0", "effect.beginPass 1", "mesh.drawSubset 0",
        "effect.endPass", "effect.end"}},
      {"two passes",
       2,
       {},
       okResult,
       {"effect.begin 0", "effect.beginPass 0", "mesh.drawSubset 0", "effect.endPass",
        "effect.beginPass 1", "mesh.drawSubset 0", "effect.endPass", "effect.end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graphics.passCount = c.passes;
    // No case scripts more results than drawBall uses up, so none carries over into the next case.
    graphics.script("effect.begin", {c.beginResult});
    graphics.script("effect.beginPass", c.beginPassResults);
    forgetCalls();
    drawBall();
    std::vector<std::string> passes = drawCalls();
    // Removes the 15 parameter calls and the setTechnique after them, 16 in all, so the rest
    // starts at effect.begin.
    passes.erase(passes.begin(), passes.begin() + ballParameters.size() + 1);
    EXPECT_EQ(passes, c.calls);
  }
}

}  // namespace
}  // namespace rollwisp
