#pragma once
// The camera's lag graph: the last seconds of lagHistory as a line over a dark panel in the
// bottom-left corner of the client area, with its scale written above it. Drawn with the effect's
// "LagGraph" technique from vertices in client clip space that carry their own colours.

#include <memory>

#include "gfx/graphics.hpp"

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

// While showLagGraph is set: panel, axes and line, then the label. Called inside the scene, after
// the overlay text.
void drawLagGraph();

// Forgets the label height measured in the last draw (tests).
void resetLagGraphState();

}  // namespace rollwisp
