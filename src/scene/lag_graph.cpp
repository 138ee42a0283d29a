/*
 * Draws the recent lag history as a line graph in the lower left corner of the client area, with a
 * panel behind it and a label above. LagGraph::draw lays everything out in client pixels,
 * ClipSpace converts the points, and the strips go out through each pass of the lag graph
 * technique. The declaration has to be created first, which loadContent does. The label's measured
 * height is kept from one draw to the next to size the panel.
 */
#include "scene/lag_graph.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "base/window_state.hpp"
#include "gfx/device.hpp"
#include "scene/effect_passes.hpp"
#include "scene/lag_history.hpp"
#include "scene/lighting_parameters.hpp"
#include "scene/view_options.hpp"

namespace rollwisp {

std::unique_ptr<VertexDeclaration> lagGraphDeclaration;
LagGraph lagGraph;

namespace {

using GraphVertex = LagGraph::Vertex;
// Two position floats and four colour floats, 8 + 16 bytes. The declaration's offsets 0 and 8 and
// the draw stride depend on this.
static_assert(sizeof(GraphVertex) == 24);

constexpr float smallestScale = 5.0f;
// 5 · 2^20: far beyond any lag the spring allows; a larger one is drawn at the top.
constexpr float largestScale = 5242880.0f;

// In client pixels: one pixel per history column, the graph on the overlay's left margin.
constexpr std::int32_t margin = 4;
constexpr std::int32_t padding = 4;
constexpr std::int32_t plotWidth = static_cast<std::int32_t>(LagHistory::columnCount);
constexpr std::int32_t plotHeight = 80;

constexpr ColorRgba panelColor{0.0f, 0.0f, 0.0f, 0.6f};
constexpr ColorRgba axisColor{0.6f, 0.6f, 0.6f, 1.0f};
constexpr ColorRgba lineColor{0.3f, 1.0f, 0.4f, 1.0f};
// The overlay's yellow, so the label reads as part of the heads-up text.
constexpr std::uint32_t labelColor = 0xFFFFFF00u;

// Client pixels to clip space. Pixel (0, 0) covers 0 to 1 both ways: its centre is at 0.5.
class ClipSpace {
 public:
  // At least 1 each way, so an empty client area, as in a minimised window, does not divide by
  // zero.
  explicit ClipSpace(const Rect& client)
      : width_(static_cast<float>(std::max(client.right - client.left, 1))),
        height_(static_cast<float>(std::max(client.bottom - client.top, 1))) {}
  // Pixels count downwards and clip space upwards, hence the flipped y. In an 800 by 600 client,
  // (400, 0) becomes (0, 1) and (0, 600) becomes (-1, -1).
  GraphVertex at(float x, float y, const ColorRgba& color) const {
    return {x / width_ * 2.0f - 1.0f, 1.0f - y / height_ * 2.0f, color};
  }

 private:
  float width_;
  float height_;
};

template <std::size_t count>
void drawStrip(std::uint32_t primitiveType, std::uint32_t primitives,
               const std::array<GraphVertex, count>& vertices) {
  device->drawPrimitiveUp(primitiveType, primitives, vertices.data(), sizeof(GraphVertex));
}

}  // namespace

bool createLagGraphDeclaration() {
  const VertexElement elements[] = {
      {0, 0, declTypeFloat2, declMethodDefault, declUsagePosition, 0},
      {0, 8, declTypeFloat4, declMethodDefault, declUsageColor, 0},
      vertexElementEnd,
  };
  return !failed(device->createVertexDeclaration(elements, lagGraphDeclaration));
}

// Doubles from 5 until the lag fits, so the axis changes in steps and not with every frame. A lag
// of 12 goes 5, 10, 20 and returns 20; exactly 5 stays at 5. The upper limit also ends the loop
// for an infinite lag.
float lagGraphScale(float largestLag) {
  float scale = smallestScale;
  while (scale < largestLag && scale < largestScale) {
    scale *= 2.0f;
  }
  return scale;
}

// \x96 is the en dash in Windows-1252, and the percent sign after it ends the escape. A scale of
// 20 reads "0–20 units". Longer text would be cut to fit, still terminated.
void writeLagGraphLabel(float scale, char (&text)[40]) {
  std::snprintf(text, sizeof(text), "lag 0\x96%.0f units, %.0f s", static_cast<double>(scale),
                static_cast<double>(LagHistory::windowSeconds));
}

void LagGraph::draw() {
  if (!showLagGraph) {
    return;
  }
  Rect client;
  windowSystem().clientRect(mainWindow, client);
  const ClipSpace clip(client);

  // In a client 600 high the plot's bottom is at 592 and its top at 512; the panel ends at 596.
  const std::int32_t plotLeft = client.left + margin + padding;
  const std::int32_t plotBottom = client.bottom - margin - padding;
  const std::int32_t plotTop = plotBottom - plotHeight;
  const auto left = static_cast<float>(client.left + margin);
  const auto right = static_cast<float>(plotLeft + plotWidth + padding);
  const std::int32_t labelTop = plotTop - padding - labelHeight_;
  const auto top = static_cast<float>(labelTop - padding);
  const auto bottom = static_cast<float>(client.bottom - margin);
  panel_ = {clip.at(left, top, panelColor), clip.at(right, top, panelColor),
            clip.at(left, bottom, panelColor), clip.at(right, bottom, panelColor)};

  // Lines run through pixel centres: the axes on the plot's left column and bottom row.
  const float axisX = static_cast<float>(plotLeft) - 0.5f;
  const float axisY = static_cast<float>(plotBottom) + 0.5f;
  axes_ = {clip.at(axisX, static_cast<float>(plotTop), axisColor), clip.at(axisX, axisY, axisColor),
           clip.at(static_cast<float>(plotLeft + plotWidth), axisY, axisColor)};

  const float scale = lagGraphScale(history.largest());
  for (std::size_t i = 0; i < line_.size(); ++i) {
    // A lag of 10 at scale 20 rises 40 of the 80 pixels. The cap at 1 holds larger lags at the top
    // edge. Zero lag lies at 591.5, one pixel above the axis at 592.5, so the two stay distinct.
    const float height = std::min(history.column(i) / scale, 1.0f) * plotHeight;
    line_[i] = clip.at(static_cast<float>(plotLeft) + static_cast<float>(i) + 0.5f,
                       static_cast<float>(plotBottom) - 0.5f - height, lineColor);
  }

  // If the technique cannot be set, only the shapes are skipped; the label is still drawn.
  if (!failed(lightingEffect->setTechnique(lightingParameters.lagGraphTechnique))) {
    device->setVertexDeclaration(lagGraphDeclaration.get());
    drawPasses([this] {
      // The panel goes first so the axes and line land on top of it. Four strip vertices make two
      // triangles, and n line points make n - 1 segments.
      drawStrip(primitiveTriangleStrip, 2, panel_);
      drawStrip(primitiveLineStrip, 2, axes_);
      drawStrip(primitiveLineStrip, static_cast<std::uint32_t>(line_.size() - 1), line_);
    });
  }

  char label[40];
  writeLagGraphLabel(scale, label);
  Rect labelRect{plotLeft, labelTop, client.right, client.bottom};
  const std::int32_t drawn = overlayFont->drawText(label, -1, labelRect, 0, labelColor);
  // The new height takes effect at the next draw, as the panel is already laid out. A result of 0
  // or less keeps the last good height.
  if (drawn > 0) {
    labelHeight_ = drawn;
  }
}

}  // namespace rollwisp
