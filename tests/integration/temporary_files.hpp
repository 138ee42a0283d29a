#pragma once
// Files a test writes for a reader to open, removed when the test ends.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace rollwisp::gl {

class TemporaryFiles {
 public:
  explicit TemporaryFiles(std::string prefix) : prefix_(std::move(prefix)) {}
  TemporaryFiles(const TemporaryFiles&) = delete;
  TemporaryFiles& operator=(const TemporaryFiles&) = delete;
  ~TemporaryFiles() {
    for (const auto& path : written_) {
      std::filesystem::remove(path);
    }
  }

  // The path of a new file holding text, unique to this process.
  std::string write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       (prefix_ + std::to_string(::getpid()) + "_" + name);
    std::ofstream(path, std::ios::binary) << text;
    written_.push_back(path);
    return path.string();
  }

 private:
  std::string prefix_;
  std::vector<std::filesystem::path> written_;
};

}  // namespace rollwisp::gl
