#pragma once
// The scene's graphics objects, loaded once at start-up. The effect and the font are loaded here
// too but live in gfx/device.hpp, because a device reset carries them; the ball's measured radius
// lives in base/world.hpp.

#include <memory>

#include "gfx/graphics.hpp"

namespace rollwisp {

extern std::unique_ptr<Texture> whiteTexture;
extern std::unique_ptr<Texture> ballTexture;
extern std::unique_ptr<Texture> floorTexture;
extern std::unique_ptr<Mesh> ballMesh;
extern std::unique_ptr<VertexDeclaration> floorDeclaration;
extern std::unique_ptr<VertexBuffer> floorVertices;

// Creates the font, the effect, every object above and the lag graph's declaration in a fixed
// order, measures ballRadius and places the ball and the camera; throws std::runtime_error with
// the failure text.
void loadContent();
bool createOverlayFont();
bool createWhiteTexture();
// Throws std::runtime_error with the compiler's text when the effect does not compile.
bool loadLightingEffect();
// Throws std::runtime_error on failure.
void buildFloor(float width, float depth, float uRepeat, float vRepeat);

// Releases every object loadContent makes, clears ballRadius and forgets the font quality chosen
// (tests).
void resetContentState();

}  // namespace rollwisp
