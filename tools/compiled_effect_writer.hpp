#pragma once
// Writes a compiled Direct3D 9 effect (the fx_2_0 binary that D3DX loads as readily as HLSL)
// from an HLSL effect as read by formats/hlsl_effect.hpp and the bytecode of the shaders its
// passes compile. Parameters keep their declared order, types, initial values and sampler
// states, techniques and passes their states; matrices are stored by rows.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/hlsl_effect.hpp"

namespace rollwisp::tools {

struct CompiledShader {
  std::string profile;
  std::string entryPoint;
  std::vector<std::uint8_t> bytecode;
};

// The shaders the effect's passes compile, each profile and entry point once, in order of first
// use; bytecode empty.
std::vector<CompiledShader> shadersToCompile(const HlslEffect& effect);

// The file's bytes. Throws std::invalid_argument when a pass compiles a shader that shaders
// does not hold.
std::vector<std::uint8_t> writeCompiledEffect(const HlslEffect& effect,
                                              const std::vector<CompiledShader>& shaders);

}  // namespace rollwisp::tools
