// The line that names a content file the device could not use, with the folder a relative path
// was taken from.

#include "base/unusable_content.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace rollwisp {
namespace {

TEST(UnusableContentTest, LineNamesTheFolderOfARelativePathOnly) {
  const std::string folder = std::filesystem::current_path().string();
  // Absolute as the platform has it: "/srv/..." names no drive on Windows.
  const std::string absolute =
      (std::filesystem::current_path() / "srv" / "Content" / "ball.x").string();
  testing::internal::CaptureStderr();
  reportUnusableContent("Content/Models/ball.x", "No such file or directory");
  reportUnusableContent(absolute.c_str(), "not a regular file");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Content/Models/ball.x (in " + folder +
                                                        "): No such file or directory\n" +
                                                        absolute + ": not a regular file\n");
}

}  // namespace
}  // namespace rollwisp
