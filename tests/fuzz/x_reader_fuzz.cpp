// libFuzzer harness of the .x mesh reader: any bytes either fail with the check that refused them
// or give a mesh whose every index names one of its vertices, within the reader's limits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/x_file_parser.hpp"
#include "formats/x_mesh_assembly.hpp"
#include "formats/x_mesh_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rollwisp;
  XFault fault = XFault::none;
  const std::optional<MeshData> mesh = readXMesh({data, size}, &fault);
  // A refusal names its check, a mesh none.
  if (!mesh) {
    if (fault == XFault::none) {
      std::abort();
    }
    return 0;
  }
  if (fault != XFault::none || mesh->indices.empty() || mesh->indices.size() % 3 != 0 ||
      mesh->vertices.size() > maxXVertices || mesh->indices.size() > maxMeshIndices) {
    std::abort();
  }
  for (const std::uint32_t index : mesh->indices) {
    if (index >= mesh->vertices.size()) {
      std::abort();
    }
  }
  return 0;
}
