#pragma once
// The objects a device without a screen makes: they keep what the shell reads back of them (a
// texture's texels, a buffer's bytes, a mesh's vertices, an effect's techniques) and draw
// nothing. Content files are read and checked by the same readers as on the OpenGL device, so a
// file that one refuses the other refuses too.

#include <cstdint>
#include <memory>

#include "gfx/graphics.hpp"

namespace rollwisp::null {

// A texture of 32-bit texels, one level; null for a size of 0.
std::unique_ptr<Texture> makeTexture(std::uint32_t width, std::uint32_t height);
// Null when the file is not a .dds texture that the readers take.
std::unique_ptr<Texture> loadTexture(const char* path);
std::unique_ptr<VertexBuffer> makeVertexBuffer(std::uint32_t length);
std::unique_ptr<VertexDeclaration> makeVertexDeclaration();
// Null when the file is not a .x mesh with triangles.
std::unique_ptr<Mesh> loadMesh(const char* path);
// Null when the file is not an effect that parses; errors then holds the parser's message.
std::unique_ptr<Effect> loadEffect(const char* path, std::unique_ptr<MessageBuffer>& errors);
// Lines of the given height in pixels (a negative height is the em size, taken as it is).
std::unique_ptr<Font> makeFont(std::int32_t height);

}  // namespace rollwisp::null
