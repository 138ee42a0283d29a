#pragma once
// The states an HLSL effect may assign in a pass or a sampler_state block, by the names effect
// files use (case does not matter): each with its operation number in a compiled (fx_2_0)
// effect, what it sets on the device, and the names its values may be written with.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rollwisp {

enum class HlslStateTarget { renderState, samplerState, texture, vertexShader, pixelShader };

struct HlslStateInfo {
  std::string_view name;
  // The state's index in the compiled effect's state table.
  std::uint32_t operation;
  HlslStateTarget target;
  // The D3DRENDERSTATETYPE or D3DSAMPLERSTATETYPE it sets; 0 for the other targets.
  std::uint32_t deviceState;
};

// Null for a name that is no state.
const HlslStateInfo* findHlslState(std::string_view name);

// The value a name stands for in an assignment to the state: "LessEqual" for ZFunc, "CCW" for
// CullMode, "Linear" for MinFilter, true and false for any of them. Empty for a name the state
// does not know.
std::optional<std::uint32_t> hlslStateValue(const HlslStateInfo& state, std::string_view word);

}  // namespace rollwisp
