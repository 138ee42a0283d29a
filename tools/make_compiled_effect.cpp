// Compiles the Direct3D 9 backend's HLSL effect into a compiled (fx_2_0) effect, for D3DX
// builds whose effect compiler cannot read it (Wine's):
//   rollwisp_make_compiled_effect <effect.fx> <output>
// The parameters, techniques and states come from the file as formats/hlsl_effect.hpp reads it;
// each shader function the passes compile goes through the system's D3DCompile. The output
// depends on nothing else, so the same compiler gives the same bytes.

#include <windows.h>

#include <d3dcompiler.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compiled_effect_writer.hpp"
#include "formats/hlsl_effect.hpp"

namespace {

using namespace rollwisp;
using namespace rollwisp::tools;

bool compile(const std::string& source, const std::string& fileName, CompiledShader& shader) {
  ID3DBlob* code = nullptr;
  ID3DBlob* messages = nullptr;
  const HRESULT result =
      D3DCompile(source.data(), source.size(), fileName.c_str(), nullptr, nullptr,
                 shader.entryPoint.c_str(), shader.profile.c_str(), 0, 0, &code, &messages);
  if (messages != nullptr) {
    std::fprintf(stderr, "%s", static_cast<const char*>(messages->GetBufferPointer()));
    messages->Release();
  }
  if (FAILED(result) || code == nullptr) {
    std::fprintf(stderr, "rollwisp_make_compiled_effect: %s %s does not compile (0x%08lx)\n",
                 shader.profile.c_str(), shader.entryPoint.c_str(),
                 static_cast<unsigned long>(result));
    if (code != nullptr) {
      code->Release();
    }
    return false;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(code->GetBufferPointer());
  shader.bytecode.assign(bytes, bytes + code->GetBufferSize());
  code->Release();
  return true;
}

// Compiler messages name the file so; the path it was found by stays out of the output.
std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rollwisp_make_compiled_effect <effect.fx> <output>\n");
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
  if (!input) {
    std::fprintf(stderr, "rollwisp_make_compiled_effect: cannot read %s\n", argv[1]);
    return 1;
  }
  const HlslEffectResult read = readHlslEffect(text, argv[1]);
  if (!read.effect) {
    std::fprintf(stderr, "%s\n", read.error.c_str());
    return 1;
  }
  std::vector<CompiledShader> shaders = shadersToCompile(*read.effect);
  for (CompiledShader& shader : shaders) {
    if (!compile(read.effect->shaderSource, baseName(argv[1]), shader)) {
      return 1;
    }
  }
  const std::vector<std::uint8_t> bytes = writeCompiledEffect(*read.effect, shaders);
  std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
  output.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  output.close();
  if (!output) {
    std::fprintf(stderr, "rollwisp_make_compiled_effect: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
