#pragma once
// Reads what an HLSL effect file (the Direct3D 9 backend's) declares around its shader
// functions: the parameters with their types, initial values and sampler states, and the
// techniques with their passes and states, among them the functions each pass compiles. A
// shader compiler reads the functions from shaderSource, the file with what only an effect
// compiler knows (techniques, sampler_state blocks) blanked out, line numbers kept.
//
// Understood: struct definitions; parameters of the numeric types (bool, int, uint, half and
// float as scalars, vectors of 2 to 4 and matrices of up to 4 x 4), of struct types made of
// those, texture and texture2D, sampler and sampler2D (with a sampler_state block); initial
// values as one literal, a constructor call or a braced list; functions (their bodies are
// skipped); technique blocks of passes whose states take a constant, a <parameter> or
// "compile profile entry()". Comments are // and /* */. Arrays, annotations, strings,
// preprocessor lines and static or const globals are refused with a message.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rollwisp {

enum class HlslScalar { boolean, integer, floating };
enum class HlslShape { scalar, vector, matrix };

struct HlslNumeric {
  HlslScalar scalar = HlslScalar::floating;
  HlslShape shape = HlslShape::scalar;
  // A vector has one row.
  std::uint32_t rows = 1;
  std::uint32_t columns = 1;
};

struct HlslField {
  std::string name;
  HlslNumeric type;
};

enum class HlslParameterKind { numeric, structure, texture, texture2D, sampler, sampler2D };

enum class HlslStateValue { constant, parameter, shader };

struct HlslState {
  // As written; its operation and device state come from findHlslState.
  std::string name;
  std::uint32_t operation = 0;
  HlslStateValue value = HlslStateValue::constant;
  // A constant: its 32 bits, and whether it was written true or false.
  std::uint32_t constant = 0;
  bool booleanConstant = false;
  // A <parameter>: its name.
  std::string parameter;
  // A compiled shader: "vs_3_0" and the function.
  std::string profile;
  std::string entryPoint;
  int line = 0;
};

struct HlslParameter {
  std::string name;
  // Empty without one.
  std::string semantic;
  HlslParameterKind kind = HlslParameterKind::numeric;
  // Of a numeric parameter.
  HlslNumeric numeric;
  // Of a structure: its type's name and fields, in order.
  std::string structName;
  std::vector<HlslField> fields;
  // One 32-bit word per component (fields one after the other, matrices row by row); empty
  // when the declaration gives none, which means all zero.
  std::vector<std::uint32_t> initialValue;
  // Of a sampler.
  std::vector<HlslState> samplerStates;
  int line = 0;
};

struct HlslPass {
  std::string name;
  std::vector<HlslState> states;
  int line = 0;
};

struct HlslTechnique {
  std::string name;
  std::vector<HlslPass> passes;
  int line = 0;
};

struct HlslEffect {
  std::vector<HlslParameter> parameters;
  std::vector<HlslTechnique> techniques;
  std::string shaderSource;
};

struct HlslEffectResult {
  std::optional<HlslEffect> effect;
  // "file(line): error: message" when effect is empty.
  std::string error;
};

HlslEffectResult readHlslEffect(std::string_view text, std::string_view fileName);

// A numeric value's size in bytes: four per component.
std::uint32_t hlslNumericBytes(const HlslNumeric& type);

}  // namespace rollwisp
