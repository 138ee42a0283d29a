// The lag graph against the fake device: drawn only while shown, after the overlay text and
// inside the scene; its vertices in the bottom-left corner following the history; its scale and
// label; what a missing technique skips.

#include "scene/lag_graph.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "program_fixture.hpp"
#include "scene/content.hpp"
#include "scene/lag_history.hpp"
#include "scene/lighting_parameters.hpp"
#include "scene/scene_render.hpp"
#include "scene/view_options.hpp"

namespace rollwisp {
namespace {

struct Vertex {
  float x, y;
  float r, g, b, a;
};

// A vertex of a draw, in client pixels of the 960 x 540 window.
struct Pixel {
  float x, y;
};

const std::vector<std::string> graphDraw = {
    "effect.setTechnique LagGraph",
    "device.setVertexDeclaration declaration",
    "effect.begin 0",
    "effect.beginPass 0",
    "device.drawPrimitiveUp 5 2 24",
    "device.drawPrimitiveUp 3 2 24",
    "device.drawPrimitiveUp 3 199 24",
    "effect.endPass",
    "effect.end",
    "font.drawText",
};

class LagGraphTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    createWindowAndDevice();
    loadContent();
    forgetCalls();
  }

  std::vector<Vertex> vertices(std::size_t draw) const {
    const std::vector<std::uint8_t>& bytes = graphics.userVertexDraws.at(draw);
    std::vector<Vertex> out(bytes.size() / sizeof(Vertex));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(Vertex));
    return out;
  }

  static Pixel pixel(const Vertex& v) { return {(v.x + 1.0f) * 480.0f, (1.0f - v.y) * 270.0f}; }

  // The calls from the first of the graph's own on.
  std::vector<std::string> callsFromGraph() const {
    const int first = graphics.indexOf("effect.setTechnique LagGraph");
    if (first < 0) {
      return {};
    }
    return {graphics.calls.begin() + first, graphics.calls.end()};
  }
};

TEST_F(LagGraphTest, DrawnOnlyWhileShownAfterTheOverlayTextInsideTheScene) {
  drawFrame();
  EXPECT_EQ(graphics.indexOf("effect.setTechnique LagGraph"), -1);
  EXPECT_TRUE(graphics.userVertexDraws.empty());
  EXPECT_EQ(graphics.textDraws.size(), 1u);

  showLagGraph = true;
  forgetCalls();
  graphics.textDraws.clear();
  drawFrame();
  std::vector<std::string> expected = graphDraw;
  expected.insert(expected.end(), {"device.endScene", "device.present"});
  EXPECT_EQ(callsFromGraph(), expected);
  // Right after the overlay's text.
  const int graph = graphics.indexOf("effect.setTechnique LagGraph");
  ASSERT_GT(graph, 0);
  EXPECT_EQ(graphics.calls[static_cast<std::size_t>(graph) - 1], "font.drawText");
  ASSERT_EQ(graphics.textDraws.size(), 2u);
  EXPECT_EQ(graphics.textDraws[0].rect.top, 2) << "the overlay first";

  showLagGraph = false;
  forgetCalls();
  drawFrame();
  EXPECT_EQ(graphics.indexOf("effect.setTechnique LagGraph"), -1);
}

TEST_F(LagGraphTest, LineFollowsTheHistoryInTheBottomLeftCorner) {
  showLagGraph = true;
  // Two and a half seconds at 30 units, then two and a half at 15: scale 40.
  lagGraph.history.add(2.5f, 30.0f);
  lagGraph.history.add(2.5f, 15.0f);
  lagGraph.draw();
  ASSERT_EQ(graphics.userVertexDraws.size(), 3u);

  const std::vector<Vertex> line = vertices(2);
  ASSERT_EQ(line.size(), LagHistory::columnCount);
  // One pixel column per history column from the plot's left edge at x = 8; zero lag on the
  // row above the bottom edge at y = 532, the scale 80 rows higher.
  const float zeroRow = 532.0f - 0.5f;
  for (std::size_t i = 0; i < line.size(); ++i) {
    SCOPED_TRACE(i);
    const Pixel p = pixel(line[i]);
    EXPECT_NEAR(p.x, 8.5f + static_cast<float>(i), 1e-3f);
    const float lag = i < 100 ? 30.0f : 15.0f;
    EXPECT_NEAR(p.y, zeroRow - lag / 40.0f * 80.0f, 1e-3f);
    EXPECT_EQ(line[i].a, 1.0f);
  }

  // The panel reaches from the margin of 4 to below the plot and is see-through.
  const std::vector<Vertex> panel = vertices(0);
  ASSERT_EQ(panel.size(), 4u);
  EXPECT_NEAR(pixel(panel[0]).x, 4.0f, 1e-3f);
  EXPECT_NEAR(pixel(panel[3]).x, 8.0f + 200.0f + 4.0f, 1e-3f);
  EXPECT_NEAR(pixel(panel[3]).y, 536.0f, 1e-3f);
  EXPECT_LT(pixel(panel[0]).y, zeroRow - 80.0f);
  EXPECT_GT(panel[0].a, 0.0f);
  EXPECT_LT(panel[0].a, 1.0f);

  // Spring off: the line lies on zero.
  lagGraph.history = LagHistory{};
  lagGraph.history.add(5.0f, 0.0f);
  graphics.userVertexDraws.clear();
  lagGraph.draw();
  for (const Vertex& v : vertices(2)) {
    ASSERT_NEAR(pixel(v).y, zeroRow, 1e-3f);
  }
}

TEST_F(LagGraphTest, ScaleStepsThroughNiceValuesAndTheLabelNamesIt) {
  struct Case {
    float largest;
    float scale;
    const char* label;
  };
  const Case cases[] = {
      {0.0f, 5.0f,
       "lag 0\x96"
       "5 units, 5 s"},
      {5.0f, 5.0f,
       "lag 0\x96"
       "5 units, 5 s"},
      {5.01f, 10.0f,
       "lag 0\x96"
       "10 units, 5 s"},
      {40.0f, 40.0f,
       "lag 0\x96"
       "40 units, 5 s"},
      {60.0f, 80.0f,
       "lag 0\x96"
       "80 units, 5 s"},
      {241.0f, 320.0f,
       "lag 0\x96"
       "320 units, 5 s"},
      {1e30f, 5242880.0f,
       "lag 0\x96"
       "5242880 units, 5 s"},
  };
  showLagGraph = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.largest);
    EXPECT_EQ(lagGraphScale(c.largest), c.scale);
    lagGraph.history = LagHistory{};
    lagGraph.history.add(5.0f, c.largest);
    graphics.textDraws.clear();
    graphics.userVertexDraws.clear();
    lagGraph.draw();
    ASSERT_EQ(graphics.textDraws.size(), 1u);
    const FakeGraphics::TextDraw& label = graphics.textDraws[0];
    EXPECT_EQ(label.text, c.label);
    EXPECT_EQ(label.color, 0xFFFFFF00u);
    EXPECT_EQ(label.rect.left, 8);
    // A lag beyond the scale is drawn at its top, not outside the plot.
    EXPECT_GE(pixel(vertices(2)[0]).y, 531.5f - 80.0f - 1e-3f);
  }
}

TEST_F(LagGraphTest, LabelSitsAboveThePlotInTheRoomItWasDrawnIn) {
  showLagGraph = true;
  lagGraph.draw();
  // The fake font reports a height of 1: the next frame keeps one row for the label.
  graphics.textDraws.clear();
  graphics.userVertexDraws.clear();
  lagGraph.draw();
  const Rect rect = graphics.textDraws.at(0).rect;
  EXPECT_EQ(rect.top, 532 - 80 - 4 - 1);
  EXPECT_NEAR(pixel(vertices(0)[0]).y, static_cast<float>(rect.top) - 4.0f, 1e-3f);
  // A failed draw keeps the room measured before.
  graphics.script("font.drawText", {failResult});
  lagGraph.draw();
  graphics.textDraws.clear();
  lagGraph.draw();
  EXPECT_EQ(graphics.textDraws.at(0).rect.top, rect.top);
}

TEST_F(LagGraphTest, WithoutItsTechniqueOnlyTheLabelIsDrawn) {
  graphics.missingTechniques.insert("LagGraph");
  lightingParameters = findLightingParameters(*lightingEffect);
  showLagGraph = true;
  drawFrame();
  EXPECT_TRUE(graphics.userVertexDraws.empty());
  EXPECT_EQ(graphics.textDraws.size(), 2u);
  EXPECT_GE(graphics.indexOf("device.present"), 0);
}

TEST_F(LagGraphTest, DeclarationCarriesAClipSpacePositionAndAColour) {
  ASSERT_EQ(graphics.declarations.size(), 2u);
  const std::vector<VertexElement>& elements = graphics.declarations[1];
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0].offset, 0);
  EXPECT_EQ(elements[0].type, declTypeFloat2);
  EXPECT_EQ(elements[0].usage, declUsagePosition);
  EXPECT_EQ(elements[1].offset, 8);
  EXPECT_EQ(elements[1].type, declTypeFloat4);
  EXPECT_EQ(elements[1].usage, declUsageColor);
  EXPECT_EQ(elements[2].stream, 0xFF);
}

}  // namespace
}  // namespace rollwisp
