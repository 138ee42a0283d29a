/*
 * Serialises a parsed HLSL effect and its compiled shaders into the binary effect layout that D3DX
 * reads. shadersToCompile lists the shaders that the passes use, and writeCompiledEffect takes
 * that list back with the bytecode in it. Writer then walks the parameters and after them the
 * techniques, filling three buffers side by side: data, records that point into the data by
 * offset, and resources. The buffers are joined only after the walk, because the data size and the
 * object, shader and resource counts are not known before.
 */
#include "compiled_effect_writer.hpp"

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "formats/hlsl_effect_states.hpp"

namespace rollwisp::tools {

namespace {

// The file: its tag, the size of the data block, the data block (names, type descriptions and
// values, which everything else points at by offset from the block's start), then the records
// (parameters, techniques with passes and states, and the resources: shader bytecode and the
// names of parameters that states take).
constexpr std::uint32_t fileTag = 0xFEFF0901;

// D3DXPARAMETER_TYPE and D3DXPARAMETER_CLASS.
enum ParameterType : std::uint32_t {
  typeVoid = 0,
  typeBool = 1,
  typeInt = 2,
  typeFloat = 3,
  typeTexture = 5,
  typeTexture2D = 7,
  typeSampler = 10,
  typeSampler2D = 12,
  typePixelShader = 15,
  typeVertexShader = 16,
};
enum ParameterClass : std::uint32_t {
  classScalar = 0,
  classVector = 1,
  classMatrixRows = 2,
  classObject = 4,
  classStruct = 5,
};

// A resource carries a compiled shader or the name of the parameter a state takes.
constexpr std::uint32_t usageShader = 0;
constexpr std::uint32_t usageParameter = 1;
// The technique index of a resource that belongs to a sampler parameter's state, and the
// element index of one that belongs to no array element.
constexpr std::uint32_t noIndex = 0xFFFFFFFF;

// A growing buffer of little-endian 32-bit words. Its size is a multiple of four between calls, as
// put adds four bytes and putBlob pads, so each offset it hands out is word aligned whatever the
// host's byte order.
class Words {
 public:
  std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }

  // Returns where the word starts, not where the buffer ends, so the result can serve as a pointer
  // in the file or as a place for set to fill later. The word 0x0102 goes out as the bytes 02 01
  // 00 00.
  std::uint32_t put(std::uint32_t word) {
    const std::uint32_t offset = size();
    for (int shift = 0; shift < 32; shift += 8) {
      bytes_.push_back(static_cast<std::uint8_t>(word >> shift));
    }
    return offset;
  }

  // Overwrites four bytes that put has already appended; it does not grow the buffer, so the
  // offset must come from an earlier put.
  void set(std::uint32_t offset, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) {
      bytes_[offset + static_cast<std::uint32_t>(i)] = static_cast<std::uint8_t>(word >> (8 * i));
    }
  }

  // Byte count, then the bytes, then zeros up to the next word.
  std::uint32_t putBlob(const std::uint8_t* data, std::size_t count) {
    // The count is that of the bytes alone, without the padding: five bytes give the count 5, the
    // bytes and three zeros, twelve bytes in all.
    const std::uint32_t offset = put(static_cast<std::uint32_t>(count));
    bytes_.insert(bytes_.end(), data, data + count);
    while (bytes_.size() % 4 != 0) {
      bytes_.push_back(0);
    }
    return offset;
  }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// The switch has no default; floating leaves it for the return below, which gives the function a
// result on every path.
std::uint32_t scalarType(HlslScalar scalar) {
  switch (scalar) {
    case HlslScalar::boolean:
      return typeBool;
    case HlslScalar::integer:
      return typeInt;
    case HlslScalar::floating:
      break;
  }
  return typeFloat;
}

// Holds the state of one conversion. The buffers and counters are never reset, so write is meant
// to be called once per Writer, and the effect and shaders are held by reference and must outlive
// it.
class Writer {
 public:
  Writer(const HlslEffect& effect, const std::vector<CompiledShader>& shaders)
      : effect_(effect), shaders_(shaders) {
    // Offset 0 is the empty name.
    data_.put(0);
  }

  std::vector<std::uint8_t> write() {
    records_.put(static_cast<std::uint32_t>(effect_.parameters.size()));
    records_.put(static_cast<std::uint32_t>(effect_.techniques.size()));
    // Two places kept for totals that the walk below produces; they are set once it is done.
    const std::uint32_t shaderCountAt = records_.put(0);
    const std::uint32_t objectCountAt = records_.put(0);

    // A parameter's position here is its index in the file, and sampler resources name their owner
    // by it, so the order has to stay that of effect_.parameters.
    for (std::size_t i = 0; i < effect_.parameters.size(); ++i) {
      parameter(effect_.parameters[i], static_cast<std::uint32_t>(i));
    }
    for (std::size_t t = 0; t < effect_.techniques.size(); ++t) {
      const HlslTechnique& technique = effect_.techniques[t];
      records_.put(name(technique.name));
      records_.put(0);  // annotations
      records_.put(static_cast<std::uint32_t>(technique.passes.size()));
      for (std::size_t p = 0; p < technique.passes.size(); ++p) {
        const HlslPass& pass = technique.passes[p];
        records_.put(name(pass.name));
        records_.put(0);  // annotations
        records_.put(static_cast<std::uint32_t>(pass.states.size()));
        for (std::size_t s = 0; s < pass.states.size(); ++s) {
          state(pass.states[s], static_cast<std::uint32_t>(t), static_cast<std::uint32_t>(p),
                static_cast<std::uint32_t>(s));
        }
      }
    }
    records_.put(0);  // string objects
    records_.put(resourceCount_);
    // Counts the states that take a shader, not distinct shaders: two passes sharing one entry
    // point add two.
    records_.set(shaderCountAt, shaderCount_);
    // The next free number equals the count, the spare object included: after objects 1 and 2 have
    // been given out, nextObject_ is 3 and so is the count.
    records_.set(objectCountAt, nextObject_);

    Words head;
    head.put(fileTag);
    // The data block follows this word directly, so data offset 0 is byte 8 of the file.
    head.put(data_.size());
    std::vector<std::uint8_t> file = head.bytes();
    // Resources have to come last, right behind the count that ends the records.
    for (const Words* part : {&data_, &records_, &resources_}) {
      file.insert(file.end(), part->bytes().begin(), part->bytes().end());
    }
    return file;
  }

 private:
  // Offset 0 for no name.
  std::uint32_t name(std::string_view text) {
    if (text.empty()) {
      return 0;
    }
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // The terminating zero is part of the blob's count, so "Tint" is stored with the count 5.
    bytes.push_back(0);
    return data_.putBlob(bytes.data(), bytes.size());
  }

  // A numeric type's description: type, class, name, semantic, no elements, then its size,
  // vectors with their columns first, the others with their rows.
  std::uint32_t putNumeric(const HlslNumeric& type, std::uint32_t nameAt,
                           std::uint32_t semanticAt) {
    // These seven words must stay together, which is why the names are passed in as offsets
    // already written. A vector of 1 row and 4 columns ends in 4, 1; a matrix of 3 rows and 4
    // columns ends in 3, 4.
    const std::uint32_t at = data_.put(scalarType(type.scalar));
    data_.put(type.shape == HlslShape::scalar   ? classScalar
              : type.shape == HlslShape::vector ? classVector
                                                : classMatrixRows);
    data_.put(nameAt);
    data_.put(semanticAt);
    data_.put(0);
    data_.put(type.shape == HlslShape::vector ? type.columns : type.rows);
    data_.put(type.shape == HlslShape::vector ? type.rows : type.columns);
    return at;
  }

  std::uint32_t numericType(const HlslNumeric& type, std::string_view typeName,
                            std::string_view semantic = {}) {
    // The name and semantic are blobs in the same data block, so they are written before the
    // description starts; written midway they would split it.
    const std::uint32_t nameAt = name(typeName);
    const std::uint32_t semanticAt = semantic.empty() ? 0 : name(semantic);
    return putNumeric(type, nameAt, semanticAt);
  }

  // Five words only: unlike a numeric description, an object's carries no dimensions.
  std::uint32_t objectType(std::uint32_t type, std::string_view typeName,
                           std::string_view semantic = {}) {
    const std::uint32_t nameAt = name(typeName);
    const std::uint32_t semanticAt = semantic.empty() ? 0 : name(semantic);
    const std::uint32_t at = data_.put(type);
    data_.put(classObject);
    data_.put(nameAt);
    data_.put(semanticAt);
    data_.put(0);
    return at;
  }

  std::uint32_t structType(const HlslParameter& parameter) {
    // The fields' descriptions follow the struct's own, one after the other.
    std::vector<std::uint32_t> fieldNames;
    // All field names go out before the struct's first word, as the fields' descriptions must
    // follow the field count without a gap.
    for (const HlslField& field : parameter.fields) {
      fieldNames.push_back(name(field.name));
    }
    const std::uint32_t nameAt = name(parameter.name);
    const std::uint32_t semanticAt = parameter.semantic.empty() ? 0 : name(parameter.semantic);
    const std::uint32_t at = data_.put(typeVoid);
    data_.put(classStruct);
    data_.put(nameAt);
    data_.put(semanticAt);
    data_.put(0);
    data_.put(static_cast<std::uint32_t>(parameter.fields.size()));
    for (std::size_t i = 0; i < parameter.fields.size(); ++i) {
      // Fields are written with semantic offset 0, so they carry none.
      putNumeric(parameter.fields[i].type, fieldNames[i], 0);
    }
    return at;
  }

  // Words of the value, zeros where the declaration gives none.
  std::uint32_t numericValue(const std::vector<std::uint32_t>& words, std::uint32_t bytes) {
    const std::uint32_t at = data_.size();
    // The declared size decides the length: 16 bytes with two initial words give those two and two
    // zeros, and initial words beyond the size are dropped.
    for (std::uint32_t i = 0; i < bytes / 4; ++i) {
      data_.put(i < words.size() ? words[i] : 0);
    }
    return at;
  }

  void parameter(const HlslParameter& parameter, std::uint32_t index) {
    std::uint32_t type = 0;
    std::uint32_t value = 0;
    switch (parameter.kind) {
      case HlslParameterKind::numeric:
        type = numericType(parameter.numeric, parameter.name, parameter.semantic);
        value = numericValue(parameter.initialValue, hlslNumericBytes(parameter.numeric));
        break;
      case HlslParameterKind::structure: {
        type = structType(parameter);
        // The fields' values form one run in declaration order, so fields of 12 and 4 bytes make a
        // value of four words.
        std::uint32_t bytes = 0;
        for (const HlslField& field : parameter.fields) {
          bytes += hlslNumericBytes(field.type);
        }
        value = numericValue(parameter.initialValue, bytes);
        break;
      }
      case HlslParameterKind::texture:
      case HlslParameterKind::texture2D:
        type =
            objectType(parameter.kind == HlslParameterKind::texture ? typeTexture : typeTexture2D,
                       parameter.name, parameter.semantic);
        // The value of a texture is an object number, not contents; taking it from the shared
        // counter keeps it distinct from the numbers that states take.
        value = data_.put(nextObject_++);
        break;
      case HlslParameterKind::sampler:
      case HlslParameterKind::sampler2D:
        type =
            objectType(parameter.kind == HlslParameterKind::sampler ? typeSampler : typeSampler2D,
                       parameter.name, parameter.semantic);
        value = samplerValue(parameter, index);
        break;
    }
    // Both offsets are final by now, since everything they point at is already in data_.
    records_.put(type);
    records_.put(value);
    records_.put(0);  // flags
    records_.put(0);  // annotations
  }

  // The state count, then each state as a pass holds it.
  std::uint32_t samplerValue(const HlslParameter& parameter, std::uint32_t index) {
    // The states' descriptions and values go before the list that points at them.
    std::vector<std::uint32_t> list;
    // stateValue appends to data_ itself, so the entries are collected in list and written in one
    // run afterwards. Two states end up as the count 2 followed by eight words.
    for (std::size_t s = 0; s < parameter.samplerStates.size(); ++s) {
      const auto [type, value] =
          stateValue(parameter.samplerStates[s], noIndex, index, static_cast<std::uint32_t>(s));
      list.insert(list.end(), {parameter.samplerStates[s].operation, 0, type, value});
    }
    const std::uint32_t at = data_.put(static_cast<std::uint32_t>(parameter.samplerStates.size()));
    for (const std::uint32_t word : list) {
      data_.put(word);
    }
    return at;
  }

  void state(const HlslState& state, std::uint32_t technique, std::uint32_t pass,
             std::uint32_t index) {
    const auto [type, value] = stateValue(state, technique, pass, index);
    records_.put(state.operation);
    records_.put(0);
    records_.put(type);
    records_.put(value);
  }

  // The description and value of a state's right-hand side, and the resource that goes with a
  // compiled shader or a <parameter>. owner and slot are the technique and pass, or noIndex and
  // the sampler parameter.
  std::pair<std::uint32_t, std::uint32_t> stateValue(const HlslState& state, std::uint32_t owner,
                                                     std::uint32_t slot, std::uint32_t index) {
    // The state's name has to be one that findHlslState resolves, as the result is dereferenced
    // directly.
    const HlslStateInfo& info = *findHlslState(state.name);
    switch (state.value) {
      case HlslStateValue::constant: {
        HlslNumeric type;
        // Only the scalar kind is chosen; the shape stays HlslNumeric's default and the constant
        // goes out as one raw word.
        type.scalar = state.booleanConstant ? HlslScalar::boolean : HlslScalar::integer;
        const std::uint32_t at = numericType(type, {});
        return {at, data_.put(state.constant)};
      }
      case HlslStateValue::parameter: {
        std::uint32_t at = 0;
        std::uint32_t value = 0;
        if (info.target == HlslStateTarget::texture) {
          // The state gets an object number of its own, separate from that of the texture
          // parameter it names; the resource written below ties the two by name.
          at = objectType(typeTexture, {});
          value = data_.put(nextObject_++);
        } else {
          // A number taken from a parameter: D3DX reads the name into its spare object 0.
          at = numericType(referenced(state.parameter).numeric, {});
          // Object 0 is shared by all states of this kind, so nextObject_ does not move.
          value = data_.put(0);
        }
        const std::string& text = state.parameter;
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        bytes.push_back(0);
        resource(owner, slot, index, usageParameter, bytes);
        return {at, value};
      }
      case HlslStateValue::shader: {
        const std::uint32_t at = objectType(
            info.target == HlslStateTarget::vertexShader ? typeVertexShader : typePixelShader, {});
        const std::uint32_t value = data_.put(nextObject_++);
        ++shaderCount_;
        // Each use carries its own copy of the bytecode, even when another state names the same
        // shader.
        resource(owner, slot, index, usageShader, shader(state).bytecode);
        return {at, value};
      }
    }
    return {0, 0};
  }

  // Needed for the numeric type of the parameter a state names. A linear search by exact name; an
  // unknown name throws, which abandons the whole write.
  const HlslParameter& referenced(const std::string& parameterName) const {
    for (const HlslParameter& parameter : effect_.parameters) {
      if (parameter.name == parameterName) {
        return parameter;
      }
    }
    throw std::invalid_argument("no parameter " + parameterName);
  }

  // Profile and entry point together form the key, the same pair by which shadersToCompile tells
  // shaders apart, so a list made from the same effect has an entry for each pass state.
  const CompiledShader& shader(const HlslState& state) const {
    for (const CompiledShader& shader : shaders_) {
      if (shader.profile == state.profile && shader.entryPoint == state.entryPoint) {
        return shader;
      }
    }
    throw std::invalid_argument("no bytecode for " + state.profile + " " + state.entryPoint);
  }

  // Adds one resource and counts it. The owner, slot and state index lead back to the state it
  // belongs to: 0, 1, 2 is the third state in the second pass of the first technique.
  void resource(std::uint32_t owner, std::uint32_t slot, std::uint32_t index, std::uint32_t usage,
                const std::vector<std::uint8_t>& bytes) {
    resources_.put(owner);
    resources_.put(slot);
    resources_.put(noIndex);
    resources_.put(index);
    resources_.put(usage);
    resources_.putBlob(bytes.data(), bytes.size());
    ++resourceCount_;
  }

  const HlslEffect& effect_;
  const std::vector<CompiledShader>& shaders_;
  Words data_;
  Words records_;
  Words resources_;
  // Must match the number of entries in resources_, so it is raised only in resource().
  std::uint32_t resourceCount_ = 0;
  std::uint32_t shaderCount_ = 0;
  // Object 0 is D3DX's spare one.
  std::uint32_t nextObject_ = 1;
};

}  // namespace

// Gives each pair of profile and entry point once, in order of first use, with the bytecode left
// empty for the caller to fill in. Sampler states are not searched.
std::vector<CompiledShader> shadersToCompile(const HlslEffect& effect) {
  std::vector<CompiledShader> shaders;
  for (const HlslTechnique& technique : effect.techniques) {
    for (const HlslPass& pass : technique.passes) {
      for (const HlslState& state : pass.states) {
        if (state.value != HlslStateValue::shader) {
          continue;
        }
        bool known = false;
        for (const CompiledShader& shader : shaders) {
          known =
              known || (shader.profile == state.profile && shader.entryPoint == state.entryPoint);
        }
        if (!known) {
          shaders.push_back(CompiledShader{state.profile, state.entryPoint, {}});
        }
      }
    }
  }
  return shaders;
}

// Throws std::invalid_argument when a state names a shader that is not in the list, or takes a
// number from a parameter that the effect does not declare.
std::vector<std::uint8_t> writeCompiledEffect(const HlslEffect& effect,
                                              const std::vector<CompiledShader>& shaders) {
  return Writer(effect, shaders).write();
}

}  // namespace rollwisp::tools
