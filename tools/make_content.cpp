// Writes the ball mesh and the two colour maps into the content folder named on the command line:
//   rollwisp_make_content <Content folder>
// The output depends on nothing but this code, so regenerating gives the same bytes.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "ball_mesh.hpp"
#include "dds_writer.hpp"
#include "patterns.hpp"
#include "x_writer.hpp"

namespace {

namespace fs = std::filesystem;
using namespace rollwisp::tools;

bool writeFile(const fs::path& path, std::string_view bytes) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "rollwisp_make_content: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

bool writeDds(const fs::path& path, const Image& image) {
  const std::vector<std::uint8_t> bytes = encodeDds(image);
  return writeFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rollwisp_make_content <Content folder>\n");
    return 2;
  }
  const fs::path content = argv[1];
  const bool written =
      writeFile(content / "Models" / "ball.x", encodeX(makeBallMesh(ballRadius, 16, 16), "ball")) &&
      writeDds(content / "Textures" / "ball_decal_map.dds", makeBallImage()) &&
      writeDds(content / "Textures" / "floor_decal_map.dds", makeFloorImage());
  return written ? 0 : 1;
}
