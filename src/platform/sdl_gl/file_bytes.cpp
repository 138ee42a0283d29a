/*
 * Loads a file's bytes untranslated through a binary stream; an empty file gives an empty vector,
 * distinct from the nullopt of a null path or failed open.
 */
#include "file_bytes.hpp"

#include <fstream>
#include <iterator>

namespace rollwisp::sdl_gl {

std::optional<std::vector<std::uint8_t>> readFileBytes(const char* path) {
  if (path == nullptr) {
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
  if (file.bad()) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace rollwisp::sdl_gl
