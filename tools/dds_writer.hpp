#pragma once
// Encodes an image and its full mip chain as an uncompressed A8R8G8B8 .dds file.

#include <cstdint>
#include <vector>

#include "image.hpp"

namespace rollwisp::tools {

// The file's bytes: magic, 124-byte header, then every level from the top down.
std::vector<std::uint8_t> encodeDds(const Image& top);

}  // namespace rollwisp::tools
