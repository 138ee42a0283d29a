#pragma once
// The camera's lag graph: the last seconds of the lag history as a line over a dark panel in the
// bottom-left corner of the client area, with its scale written above it. Drawn with the effect's
// "LagGraph" technique from vertices in client clip space that carry their own colours.

#include <array>
#include <cstdint>
#include <memory>

#include "base/math.hpp"
#include "gfx/graphics.hpp"
#include "scene/lag_history.hpp"

namespace rollwisp {

// Position (float2, clip space) and colour (float4) of the graph's vertices; made at content
// loading.
extern std::unique_ptr<VertexDeclaration> lagGraphDeclaration;

// False when the device refuses the declaration.
bool createLagGraphDeclaration();

// The smallest of 5, 10, 20, 40, 80, ... world units that holds largestLag.
float lagGraphScale(float largestLag);

// Writes "lag 0–S units, 5 s" for scale S, the dash as the en dash of Windows-1252 (0x96) that
// the font draws.
void writeLagGraphLabel(float scale, char (&text)[40]);

class LagGraph {
 public:
  // As lagGraphDeclaration describes it.
  struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    ColorRgba color;
  };

  // Fed by the frame step, drawn from.
  LagHistory history;

  // While showLagGraph is set: panel, axes and line, then the label. Called inside the scene,
  // after the overlay text.
  void draw();

 private:
  // Made once, refilled every frame.
  std::array<Vertex, 4> panel_;
  std::array<Vertex, 3> axes_;
  std::array<Vertex, LagHistory::columnCount> line_;
  // The label's height as the font drew it in the last frame: the panel leaves that much room
  // above the plot. Before the first draw the label overlaps the plot for one frame.
  std::int32_t labelHeight_ = 0;
};

// The one lag graph.
extern LagGraph lagGraph;

}  // namespace rollwisp
