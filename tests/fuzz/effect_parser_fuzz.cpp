// libFuzzer harness of the effect parser: any text either fails with a message or gives an effect
// with a technique whose passes name blocks that exist.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/effect_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rollwisp;
  const EffectParseResult result =
      parseEffect({reinterpret_cast<const char*>(data), size}, "fuzz.fx");
  if (!result.effect) {
    if (result.error.empty()) {
      std::abort();
    }
    return 0;
  }
  const EffectSource& effect = *result.effect;
  if (effect.techniques.empty()) {
    std::abort();
  }
  for (const TechniqueSource& technique : effect.techniques) {
    for (const PassSource& pass : technique.passes) {
      if (pass.vertex >= effect.vertexBlocks.size() ||
          pass.fragment >= effect.fragmentBlocks.size()) {
        std::abort();
      }
    }
  }
  return 0;
}
