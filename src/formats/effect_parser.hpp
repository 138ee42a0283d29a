#pragma once
// Parses the OpenGL effect format: GLSL blocks with named techniques and passes.
//
//   shared { GLSL common to every stage: uniforms, structs, functions }
//   vertex Name { GLSL vertex stage with its main }
//   fragment Name { GLSL fragment stage with its main }
//   technique Name {
//     pass Name {
//       vertex = Name; fragment = Name;
//       depthFunc = lessEqual; depthWrite = true; cull = counterClockwise; blend = false;
//       switch = NAME; switchParameter = record.member;
//     }
//   }
//
// A pass with a switch is built twice, once with NAME #defined in every stage, and draws with
// that build while the switch parameter (a float) is above 0: code that a draw cannot need is
// left out rather than skipped, which costs a software rasterizer nothing.
// Vertex inputs use the locations of the OpenGL device's gl_vertex_layout.hpp. The states
// default to depth test less-equal with writes, culling of counter-clockwise faces and no
// blending. Comments are // and /* */. Line numbers of every block are kept so compiler messages
// can point into the file.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rollwisp {

struct ShaderBlock {
  std::string name;
  std::string code;
  // File line of the first character of code.
  int line = 1;
};

enum class DepthFunc { never, less, equal, lessEqual, greater, notEqual, greaterEqual, always };
enum class CullMode { none, clockwise, counterClockwise };

struct PassStates {
  DepthFunc depthFunc = DepthFunc::lessEqual;
  bool depthWrite = true;
  CullMode cull = CullMode::counterClockwise;
  bool blend = false;
};

struct PassSource {
  std::string name;
  // Indices into the effect's vertex and fragment blocks.
  std::size_t vertex = 0;
  std::size_t fragment = 0;
  PassStates states;
  // Both empty for a pass without a switch.
  std::string switchName;
  std::string switchParameter;
};

struct TechniqueSource {
  std::string name;
  std::vector<PassSource> passes;
};

struct EffectSource {
  ShaderBlock shared;
  std::vector<ShaderBlock> vertexBlocks;
  std::vector<ShaderBlock> fragmentBlocks;
  std::vector<TechniqueSource> techniques;
};

// What an effect may ask the driver to compile: each pass is a program, or two with a switch,
// and each stage of a program is the shared code with its block. A driver's compile time grows
// faster than the code (Mesa spent 30 s on an effect of 900 KB of small functions).
inline constexpr std::size_t maxEffectPrograms = 16;
inline constexpr std::size_t maxEffectStageBytes = 16 * 1024;

struct EffectParseResult {
  std::optional<EffectSource> effect;
  // "file(line): error: message" when effect is empty.
  std::string error;
};

EffectParseResult parseEffect(std::string_view text, std::string_view fileName);

}  // namespace rollwisp
