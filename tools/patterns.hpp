#pragma once
// The two colour maps, drawn in integer arithmetic so every run gives the same texels.

#include "image.hpp"

namespace rollwisp::tools {

// One half of the ball, 180 degrees of longitude from pole to pole: four coloured segments in
// alternating light and dark latitude bands, a white equator line and a ringed white disc, so that
// both spin and turning show.
Image makeBallImage();

// One repeat of the floor: 8 x 8 tiles in diagonal runs of four colours, darker on odd rows, with
// dark joints and one pale tile with a dark disc as a landmark.
Image makeFloorImage();

}  // namespace rollwisp::tools
