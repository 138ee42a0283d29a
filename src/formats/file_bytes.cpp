#include "formats/file_bytes.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace rollwisp {

namespace {

std::nullopt_t failure(std::string* cause, std::string text) {
  if (cause != nullptr) {
    *cause = std::move(text);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readFileBytes(const char* path, std::uintmax_t maxBytes,
                                                       std::string* cause) {
  if (path == nullptr) {
    return failure(cause, "no file named");
  }
  // A device or a pipe has no size to check and might never end.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error) {
    return failure(cause, error.message());
  }
  if (!std::filesystem::is_regular_file(status)) {
    return failure(cause, "not a regular file");
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    return failure(cause, error.message());
  }
  if (size > maxBytes) {
    return failure(cause, "larger than the " + std::to_string(maxBytes) +
                              " bytes this program reads of such a file");
  }
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    const int openError = errno;
    return failure(cause, openError != 0 ? std::generic_category().message(openError)
                                         : std::string("cannot be opened"));
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file cut shorter since its size was taken is not read whole.
  if (static_cast<std::uintmax_t>(file.gcount()) != size) {
    return failure(cause, "shorter than its size while it was read");
  }
  return bytes;
}

}  // namespace rollwisp
