#include "scene/content.hpp"

namespace rollwisp {

std::unique_ptr<Font> overlayFont;
std::unique_ptr<Texture> whiteTexture;
std::unique_ptr<Texture> ballTexture;
std::unique_ptr<Texture> floorTexture;
std::unique_ptr<Effect> lightingEffect;
std::unique_ptr<Mesh> ballMesh;
std::unique_ptr<VertexDeclaration> floorDeclaration;
std::unique_ptr<VertexBuffer> floorVertices;

float ballRadius = 0.0f;

}  // namespace rollwisp
