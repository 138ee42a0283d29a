// libFuzzer harness of the HLSL effect reader: any text either fails with a message or gives an
// effect with a technique, a shader source of the text's length with its line ends in place, and
// states that the state table knows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/hlsl_effect.hpp"
#include "formats/hlsl_effect_states.hpp"

namespace {

void checkStates(const std::vector<rollwisp::HlslState>& states) {
  for (const rollwisp::HlslState& state : states) {
    const rollwisp::HlslStateInfo* info = rollwisp::findHlslState(state.name);
    if (info == nullptr || info->operation != state.operation) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rollwisp;
  const std::string_view text{reinterpret_cast<const char*>(data), size};
  const HlslEffectResult result = readHlslEffect(text, "fuzz.fx");
  if (!result.effect) {
    if (result.error.empty()) {
      std::abort();
    }
    return 0;
  }
  const HlslEffect& effect = *result.effect;
  if (effect.techniques.empty() || effect.shaderSource.size() != size) {
    std::abort();
  }
  for (std::size_t i = 0; i < size; ++i) {
    if ((text[i] == '\n') != (effect.shaderSource[i] == '\n')) {
      std::abort();
    }
  }
  for (const HlslParameter& parameter : effect.parameters) {
    checkStates(parameter.samplerStates);
  }
  for (const HlslTechnique& technique : effect.techniques) {
    for (const HlslPass& pass : technique.passes) {
      checkStates(pass.states);
    }
  }
  return 0;
}
