// The compiled effect's layout as the writer lays it out; whether D3DX reads it as the effect
// declares is the Wine test's part (tests/wine/compiled_effect_test.cpp).

#include "compiled_effect_writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace rollwisp::tools {
namespace {

constexpr const char* effectText = R"(
struct Light { float3 dir; float range; };
float4x4 transform;
Light light;
int filter = 2;
texture image;
sampler2D imageSampler = sampler_state { Texture = <image>; MinFilter = <filter>; };
float4 vertexMain(float4 p : POSITION) : POSITION { return p; }
float4 pixelMain() : COLOR0 { return 1; }
technique A {
  pass P0 { VertexShader = compile vs_3_0 vertexMain(); PixelShader = compile ps_3_0 pixelMain(); }
  pass P1 { VertexShader = compile vs_3_0 vertexMain(); ZEnable = false; }
}
technique B { pass { PixelShader = compile ps_3_0 pixelMain(); CullMode = None; } }
)";

HlslEffect effect() {
  const HlslEffectResult read = readHlslEffect(effectText, "writer.fx");
  EXPECT_TRUE(read.effect.has_value()) << read.error;
  return read.effect.value_or(HlslEffect{});
}

// Stand-ins for bytecode, each unlike the other and of a length that needs padding.
std::vector<CompiledShader> shaders() {
  std::vector<CompiledShader> compiled = shadersToCompile(effect());
  for (std::size_t i = 0; i < compiled.size(); ++i) {
    compiled[i].bytecode.assign(5 + i, static_cast<std::uint8_t>(0xA0 + i));
  }
  return compiled;
}

std::uint32_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::uint32_t word = 0;
  for (int i = 3; i >= 0; --i) {
    word = (word << 8) | bytes.at(offset + static_cast<std::size_t>(i));
  }
  return word;
}

std::size_t occurrences(const std::vector<std::uint8_t>& bytes,
                        const std::vector<std::uint8_t>& pattern) {
  std::size_t count = 0;
  for (auto at = bytes.begin();
       (at = std::search(at, bytes.end(), pattern.begin(), pattern.end())) != bytes.end(); ++at) {
    ++count;
  }
  return count;
}

// A name as the file stores it: its length with the terminating zero, then the characters.
std::vector<std::uint8_t> storedName(const std::string& name) {
  std::vector<std::uint8_t> bytes(4 + name.size() + 1, 0);
  bytes[0] = static_cast<std::uint8_t>(name.size() + 1);
  std::copy(name.begin(), name.end(), bytes.begin() + 4);
  return bytes;
}

TEST(CompiledEffectWriter, ListsEachShaderOnceInOrderOfFirstUse) {
  const std::vector<CompiledShader> compiled = shadersToCompile(effect());
  ASSERT_EQ(compiled.size(), 2u);
  EXPECT_EQ(compiled[0].profile, "vs_3_0");
  EXPECT_EQ(compiled[0].entryPoint, "vertexMain");
  EXPECT_EQ(compiled[1].profile, "ps_3_0");
  EXPECT_EQ(compiled[1].entryPoint, "pixelMain");
}

TEST(CompiledEffectWriter, WritesTheHeaderAndTheCounts) {
  const std::vector<std::uint8_t> bytes = writeCompiledEffect(effect(), shaders());
  EXPECT_EQ(wordAt(bytes, 0), 0xFEFF0901u);
  const std::uint32_t dataSize = wordAt(bytes, 4);
  EXPECT_EQ(dataSize % 4, 0u);
  EXPECT_EQ(bytes.size() % 4, 0u);
  ASSERT_LT(8 + dataSize + 16, bytes.size());
  const std::size_t records = 8 + dataSize;
  EXPECT_EQ(wordAt(bytes, records), 5u);      // parameters
  EXPECT_EQ(wordAt(bytes, records + 4), 2u);  // techniques
  EXPECT_EQ(wordAt(bytes, records + 8), 4u);  // shader states
  // Object 0, the texture, the sampler's Texture state and the four shaders.
  EXPECT_EQ(wordAt(bytes, records + 12), 7u);
  EXPECT_EQ(wordAt(bytes, 8), 0u);  // the empty name
}

TEST(CompiledEffectWriter, StoresNamesAndEachShadersBytecodeWithEveryStateThatUsesIt) {
  const std::vector<CompiledShader> compiled = shaders();
  const std::vector<std::uint8_t> bytes = writeCompiledEffect(effect(), compiled);
  for (const char* name : {"transform", "light", "dir", "range", "filter", "image", "imageSampler",
                           "A", "B", "P0", "P1"}) {
    EXPECT_GE(occurrences(bytes, storedName(name)), 1u) << name;
  }
  // Each passes's shader is a resource of its own: the size, the bytes, padding to a word.
  for (const auto& [shader, uses] : {std::pair{compiled[0], 2u}, std::pair{compiled[1], 2u}}) {
    std::vector<std::uint8_t> stored(4 + shader.bytecode.size(), 0);
    stored[0] = static_cast<std::uint8_t>(shader.bytecode.size());
    std::copy(shader.bytecode.begin(), shader.bytecode.end(), stored.begin() + 4);
    EXPECT_EQ(occurrences(bytes, stored), uses) << shader.entryPoint;
  }
  // The states that take a parameter carry its name.
  EXPECT_EQ(occurrences(bytes, storedName("image")), 2u);
  EXPECT_EQ(occurrences(bytes, storedName("filter")), 2u);
}

TEST(CompiledEffectWriter, GivesTheSameBytesEveryTime) {
  EXPECT_EQ(writeCompiledEffect(effect(), shaders()), writeCompiledEffect(effect(), shaders()));
}

TEST(CompiledEffectWriter, RefusesAPassWhoseShaderIsMissing) {
  std::vector<CompiledShader> compiled = shaders();
  compiled.pop_back();
  EXPECT_THROW(writeCompiledEffect(effect(), compiled), std::invalid_argument);
}

}  // namespace
}  // namespace rollwisp::tools
