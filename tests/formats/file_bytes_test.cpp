// Reading a content file whole, and why a file is refused.

#include "formats/file_bytes.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace rollwisp {
namespace {

namespace fs = std::filesystem;

class FileBytesTest : public testing::Test {
 protected:
  void SetUp() override {
    // Clearing first as well as last matters because an earlier process with the same id may have
    // died before TearDown and left files behind.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The stream is a temporary that closes at the end of its statement, so the bytes are on file
  // before the path is returned. An empty string still creates the file.
  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  const fs::path folder_ =
      fs::temp_directory_path() / ("rollwisp_file_bytes_" + std::to_string(::getpid()));
};

struct Refusal {
  std::string path;
  std::string cause;
};

TEST_F(FileBytesTest, RefusedFilesSayWhy) {
  const std::string oversize = write("oversize.dds", "");
  fs::resize_file(oversize, maxContentFileBytes + 1);  // sparse: no disk used
  // Nothing ever writes to this pipe, so a plain blocking open of it for reading would hang the
  // test instead of failing it.
  const std::string pipe = (folder_ / "pipe.x").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // plain.fx is a regular file, so a path that goes on below it fails with a different cause than
  // a missing name.
  const std::string below = write("plain.fx", "") + "/below.fx";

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
    EXPECT_FALSE(readFileBytes(refusal.path.c_str(), maxContentFileBytes, &cause).has_value());
    EXPECT_EQ(cause, refusal.cause);
  }
}

TEST_F(FileBytesTest, ReadFileComesWholeAndLeavesTheCauseAlone) {
  // The length of 5 keeps the zero byte and what follows it; without it the string would end after
  // "ab".
  const std::string path = write("small.x", std::string("ab\0cd", 5));
  std::string cause = "untouched";
  const auto bytes = readFileBytes(path.c_str(), maxContentFileBytes, &cause);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{'a', 'b', 0, 'c', 'd'}));
  EXPECT_EQ(cause, "untouched");
}

}  // namespace
}  // namespace rollwisp
