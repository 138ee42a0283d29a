#include "formats/file_bytes.hpp"

#include <filesystem>
#include <fstream>

namespace rollwisp {

std::optional<std::vector<std::uint8_t>> readFileBytes(const char* path, std::uintmax_t maxBytes) {
  if (path == nullptr) {
    return std::nullopt;
  }
  // A device or a pipe has no size to check and might never end.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > maxBytes) {
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file cut shorter since its size was taken is not read whole.
  if (static_cast<std::uintmax_t>(file.gcount()) != size) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace rollwisp
