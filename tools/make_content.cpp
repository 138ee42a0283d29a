// Writes the ball mesh and the two colour maps into the content folder, and the program's icon at
// each of its sizes into the icon folder (as <size>x<size>/apps/rollwisp.png, the icon theme's
// layout):
//   rollwisp_make_content <Content folder> <icon folder>
// The output depends on nothing but this code, so regenerating gives the same bytes.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "ball_icon.hpp"
#include "ball_mesh.hpp"
#include "dds_writer.hpp"
#include "patterns.hpp"
#include "png_writer.hpp"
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

bool writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  return writeFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

bool writeIcons(const fs::path& folder) {
  for (const std::uint32_t size : iconSizes) {
    const std::string side = std::to_string(size);
    if (!writeBytes(folder / (side + "x" + side) / "apps" / "rollwisp.png",
                    encodePng(makeBallIcon(size)))) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rollwisp_make_content <Content folder> <icon folder>\n");
    return 2;
  }
  const fs::path content = argv[1];
  const bool written =
      writeFile(content / "Models" / "ball.x", encodeX(makeBallMesh(ballRadius, 16, 16), "ball")) &&
      writeBytes(content / "Textures" / "ball_decal_map.dds", encodeDds(makeBallImage())) &&
      writeBytes(content / "Textures" / "floor_decal_map.dds", encodeDds(makeFloorImage())) &&
      writeIcons(argv[2]);
  return written ? 0 : 1;
}
