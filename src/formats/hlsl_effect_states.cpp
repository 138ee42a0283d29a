/*
 * Looks up effect state names and the words their values may be written with in constant tables,
 * ignoring ASCII case. One table has an entry for each state, and an entry whose values have names
 * points at a list of words and numbers, which several states may share. A caller first turns a
 * state's name into its info, then passes that info back with a value word to get the number. For
 * example, "destblend" gives operation 0x07 and device state 20, and "invsrcalpha" for it then
 * gives 6. Nothing here changes at run time.
 */
#include "formats/hlsl_effect_states.hpp"

#include <array>
#include <cstddef>
#include <span>

namespace rollwisp {

namespace {

struct NamedValue {
  std::string_view name;
  std::uint32_t value;
};

// D3DFILLMODE, D3DBLEND, D3DCULL, D3DCMPFUNC, D3DBLENDOP, D3DTEXTUREADDRESS, D3DTEXTUREFILTERTYPE.
constexpr std::array fillModes{NamedValue{"Point", 1}, NamedValue{"Wireframe", 2},
                               NamedValue{"Solid", 3}};
constexpr std::array blends{
    NamedValue{"Zero", 1},          NamedValue{"One", 2},          NamedValue{"SrcColor", 3},
    NamedValue{"InvSrcColor", 4},   NamedValue{"SrcAlpha", 5},     NamedValue{"InvSrcAlpha", 6},
    NamedValue{"DestAlpha", 7},     NamedValue{"InvDestAlpha", 8}, NamedValue{"DestColor", 9},
    NamedValue{"InvDestColor", 10}, NamedValue{"SrcAlphaSat", 11}};
// The same word can mean different numbers for different states: None is 1 here but 0 among the
// filters. This is why words are looked up per state and not in one common list.
constexpr std::array cullModes{NamedValue{"None", 1}, NamedValue{"CW", 2}, NamedValue{"CCW", 3}};
constexpr std::array comparisons{NamedValue{"Never", 1},        NamedValue{"Less", 2},
                                 NamedValue{"Equal", 3},        NamedValue{"LessEqual", 4},
                                 NamedValue{"Greater", 5},      NamedValue{"NotEqual", 6},
                                 NamedValue{"GreaterEqual", 7}, NamedValue{"Always", 8}};
constexpr std::array blendOps{NamedValue{"Add", 1}, NamedValue{"Subtract", 2},
                              NamedValue{"RevSubtract", 3}, NamedValue{"Min", 4},
                              NamedValue{"Max", 5}};
constexpr std::array addressModes{NamedValue{"Wrap", 1}, NamedValue{"Mirror", 2},
                                  NamedValue{"Clamp", 3}, NamedValue{"Border", 4},
                                  NamedValue{"MirrorOnce", 5}};
constexpr std::array filters{NamedValue{"None", 0}, NamedValue{"Point", 1}, NamedValue{"Linear", 2},
                             NamedValue{"Anisotropic", 3}};

struct StateEntry {
  HlslStateInfo info;
  // A view of one of the lists above, which live as long as the program. Empty for a state that
  // accepts no words but true and false.
  std::span<const NamedValue> values;
};

using Target = HlslStateTarget;

// Operations are positions in D3DX's state table; device states are D3DRS_* and D3DSAMP_*.
constexpr std::array states{
    StateEntry{{"ZEnable", 0x00, Target::renderState, 7}, {}},
    StateEntry{{"FillMode", 0x01, Target::renderState, 8}, fillModes},
    StateEntry{{"ZWriteEnable", 0x03, Target::renderState, 14}, {}},
    StateEntry{{"AlphaTestEnable", 0x04, Target::renderState, 15}, {}},
    StateEntry{{"SrcBlend", 0x06, Target::renderState, 19}, blends},
    StateEntry{{"DestBlend", 0x07, Target::renderState, 20}, blends},
    StateEntry{{"CullMode", 0x08, Target::renderState, 22}, cullModes},
    StateEntry{{"ZFunc", 0x09, Target::renderState, 23}, comparisons},
    StateEntry{{"AlphaRef", 0x0A, Target::renderState, 24}, {}},
    StateEntry{{"AlphaFunc", 0x0B, Target::renderState, 25}, comparisons},
    StateEntry{{"AlphaBlendEnable", 0x0D, Target::renderState, 27}, {}},
    StateEntry{{"StencilEnable", 0x16, Target::renderState, 52}, {}},
    StateEntry{{"ColorWriteEnable", 0x49, Target::renderState, 168}, {}},
    StateEntry{{"BlendOp", 0x4B, Target::renderState, 171}, blendOps},
    StateEntry{{"ScissorTestEnable", 0x4E, Target::renderState, 174}, {}},
    StateEntry{{"VertexShader", 0x92, Target::vertexShader, 0}, {}},
    StateEntry{{"PixelShader", 0x93, Target::pixelShader, 0}, {}},
    StateEntry{{"Texture", 0xA4, Target::texture, 0}, {}},
    StateEntry{{"AddressU", 0xA5, Target::samplerState, 1}, addressModes},
    StateEntry{{"AddressV", 0xA6, Target::samplerState, 2}, addressModes},
    StateEntry{{"AddressW", 0xA7, Target::samplerState, 3}, addressModes},
    StateEntry{{"MagFilter", 0xA9, Target::samplerState, 5}, filters},
    StateEntry{{"MinFilter", 0xAA, Target::samplerState, 6}, filters},
    StateEntry{{"MipFilter", 0xAB, Target::samplerState, 7}, filters},
    StateEntry{{"MaxMipLevel", 0xAD, Target::samplerState, 9}, {}},
    StateEntry{{"MaxAnisotropy", 0xAE, Target::samplerState, 10}, {}},
};

char lower(char c) {
  // Only A to Z change, whatever the locale; other bytes pass through as they are.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  // Equal lengths keep b[i] in range below and stop a prefix from matching: "Less" is not
  // "LessEqual".
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

const StateEntry* findEntry(std::string_view name) {
  // Taken by reference, so the address returned is that of the table's own entry and not of a copy
  // that dies with the loop.
  for (const StateEntry& entry : states) {
    if (sameIgnoringCase(entry.info.name, name)) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace

const HlslStateInfo* findHlslState(std::string_view name) {
  const StateEntry* entry = findEntry(name);
  // Points into the constant table, so it stays valid and the caller must not free it.
  return entry == nullptr ? nullptr : &entry->info;
}

std::optional<std::uint32_t> hlslStateValue(const HlslStateInfo& state, std::string_view word) {
  // Tested before the state's own list, so true and false work for every state, even one with an
  // empty list.
  if (sameIgnoringCase(word, "true")) {
    return 1;
  }
  if (sameIgnoringCase(word, "false")) {
    return 0;
  }
  // The state's name must be in the table, as it is for any info findHlslState returned, because
  // the entry is used without a null check. Digits are not converted: "4" for ZFunc matches no
  // word and gives an empty result, while "LessEqual" gives 4.
  for (const NamedValue& value : findEntry(state.name)->values) {
    if (sameIgnoringCase(value.name, word)) {
      return value.value;
    }
  }
  return std::nullopt;
}

}  // namespace rollwisp
