/*
 * Joins path, folder and cause into one string, so a single call writes the line.
 */
#include "base/unusable_content.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace rollwisp {

void reportUnusableContent(const char* path, std::string_view cause) {
  // A null path becomes an empty one, which still counts as relative.
  const std::filesystem::path file = path != nullptr ? path : "";
  std::string line = file.string();
  std::error_code error;
  // With error passed, a failed lookup only drops the folder.
  const std::filesystem::path folder = std::filesystem::current_path(error);
  if (file.is_relative() && !error) {
    line += " (in " + folder.string() + ")";
  }
  line += ": ";
  line += cause;
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace rollwisp
