#pragma once
// Reads a whole content file into memory.

#include <cstdint>
#include <optional>
#include <vector>

namespace rollwisp {

// Larger files are refused before anything is read: no content of this program comes near it
// (the largest compressed texture the reader takes, 16384 square with its chain, is 171 MiB).
inline constexpr std::uintmax_t maxContentFileBytes = std::uintmax_t{256} << 20;
// An effect is source text that the GL compiler takes whole: measured on Mesa, 64 MiB of it took
// 4 s and 800 MB to compile. Ours is 3 KB.
inline constexpr std::uintmax_t maxEffectFileBytes = std::uintmax_t{1} << 20;

// Empty when the file is not a regular file, is larger than maxBytes, or cannot be opened or read
// whole.
std::optional<std::vector<std::uint8_t>> readFileBytes(
    const char* path, std::uintmax_t maxBytes = maxContentFileBytes);

}  // namespace rollwisp
