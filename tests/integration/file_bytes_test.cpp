// Reading a content file whole, why a file is refused, and the line that says so with the folder
// a relative path was taken from.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "sdl_gl/file_bytes.hpp"
#include "sdl_gl/unusable_content.hpp"
#include "temporary_files.hpp"

namespace rollwisp::sdl_gl {
namespace {

// One path that must be turned down, with the exact text readFileBytes has to give for it. The two
// are compared as whole strings, so a reworded message fails here.
struct Refusal {
  std::string path;
  std::string cause;
};

TEST(FileBytesTest, RefusedFilesSayWhy) {
  TemporaryFiles files("rollwisp_file_bytes_");
  const std::string oversize = files.write("oversize.dds", "");
  std::filesystem::resize_file(oversize, maxContentFileBytes + 1);  // sparse: no disk used
  // The write only reserves a path in the temporary folder. The file has to go again before
  // mkfifo, which fails with EEXIST on a name already taken.
  const std::string pipe = files.write("pipe.x", "");
  std::filesystem::remove(pipe);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Uses a regular file as if it were a folder, so the lookup stops with ENOTDIR rather than the
  // ENOENT of a name that is merely absent.
  const std::string below = files.write("plain.fx", "") + "/below.fx";

  const Refusal refusals[] = {
      {"Content/Textures/no_such_map.dds", "No such file or directory"},
      {below, "Not a directory"},
      {"Content", "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {pipe, "not a regular file"},
      {oversize, "larger than the 268435456 bytes this program reads of such a file"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.path);
    std::string cause;
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
    // reader that lost its check would hang this test instead of failing it.
    EXPECT_FALSE(readFileBytes(refusal.path.c_str(), maxContentFileBytes, &cause).has_value());
    EXPECT_EQ(cause, refusal.cause);
  }
  std::filesystem::remove(pipe);
}

TEST(FileBytesTest, ReadFileComesWholeAndLeavesTheCauseAlone) {
  TemporaryFiles files("rollwisp_file_bytes_");
  // The length is passed because the text holds a zero byte: built from the bare literal, the
  // string would end after "ab" and the test could not tell a whole read from one cut at the zero.
  const std::string path = files.write("small.x", std::string("ab\0cd", 5));
  std::string cause = "untouched";
  const auto bytes = readFileBytes(path.c_str(), maxContentFileBytes, &cause);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{'a', 'b', 0, 'c', 'd'}));
  EXPECT_EQ(cause, "untouched");
}

TEST(FileBytesTest, UnusableContentLineNamesTheFolderOfARelativePath) {
  const std::string folder = std::filesystem::current_path().string();
  testing::internal::CaptureStderr();
  reportUnusableContent("Content/Models/ball.x", "No such file or directory");
  reportUnusableContent("/srv/Content/Models/ball.x", "not a regular file");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Content/Models/ball.x (in " + folder +
                "): No such file or directory\n/srv/Content/Models/ball.x: not a regular file\n");
}

}  // namespace
}  // namespace rollwisp::sdl_gl
