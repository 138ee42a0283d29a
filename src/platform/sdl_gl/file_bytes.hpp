#pragma once
// Reads a whole content file into memory.

#include <cstdint>
#include <optional>
#include <vector>

namespace rollwisp::sdl_gl {

// Empty when the file cannot be opened or read.
std::optional<std::vector<std::uint8_t>> readFileBytes(const char* path);

}  // namespace rollwisp::sdl_gl
