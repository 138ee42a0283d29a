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
  testing::internal::CaptureStderr();
  reportUnusableContent("Content/Models/ball.x", "No such file or directory");
  reportUnusableContent("/srv/Content/Models/ball.x", "not a regular file");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Content/Models/ball.x (in " + folder +
                "): No such file or directory\n/srv/Content/Models/ball.x: not a regular file\n");
}

}  // namespace
}  // namespace rollwisp
