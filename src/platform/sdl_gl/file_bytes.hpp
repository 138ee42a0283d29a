#pragma once
// Reads a whole content file into memory.

#include <cstdint>
#include <optional>
#include <vector>

namespace rollwisp::sdl_gl {

// Larger files are refused before anything is read: no content of this program comes near it
// (the largest compressed texture the reader takes, 16384 square with its chain, is 171 MiB).
inline constexpr std::uintmax_t maxContentFileBytes = std::uintmax_t{256} << 20;

// Empty when the file is not a regular file, is larger than maxContentFileBytes, or cannot be
// opened or read whole.
std::optional<std::vector<std::uint8_t>> readFileBytes(const char* path);

}  // namespace rollwisp::sdl_gl
