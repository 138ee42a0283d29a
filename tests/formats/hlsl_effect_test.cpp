/*
 * Checks readHlslEffect, which splits the text of an effect into its parameters, its techniques
 * and the source left for the shader compiler, together with the lookup of state names and values.
 * Three tests read one small effect, held here as a string, through readOrFail and each look at a
 * different part of the result. Another reads an effect from the source tree by a relative path,
 * so it needs the repository root as working directory. The last two walk through tables: faulty
 * texts with the exact message each must give, and state words with the numbers they stand for.
 */
#include "formats/hlsl_effect.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <iterator>
#include <string>

#include "formats/hlsl_effect_states.hpp"

namespace rollwisp {
namespace {

constexpr const char* smallEffect = R"(// two structs, one of them only for shader code
struct Light { float3 dir; float4 colour; float range; };
struct Inputs { float4 position : POSITION; Light notAParameter; };

float4x4 transform;
float2 offset = float2(0.5f, -2);
int count = {3};
uint mask = 0xFFu;
bool enabled = true;
half level = 1;
Light light = { 0, -1, 0,  1, 1, 1, 1,  1e2 };
static const float shaderOnly[2] = { 1, 2 };  /* no parameter */
texture image;
sampler2D imageSampler = sampler_state {
  Texture = <image>;
  minfilter = LINEAR;
  MaxAnisotropy = <count>;
  AddressU = 3;
};

float4 shade(float4 p : POSITION) : COLOR0;
float4 vertexMain(float4 p : POSITION) : POSITION { if (p.x > 0) { return p; } return -p; }
float4 shade(float4 p : POSITION) : COLOR0 { return tex2D(imageSampler, p.xy); }

technique Draw {
  pass First {
    VertexShader = compile vs_3_0 vertexMain();
    PixelShader = compile ps_2_0 shade();
    ZFunc = LessEqual;
    CullMode = ccw;
    ZWriteEnable = FALSE;
    AlphaRef = -1;
  }
  pass { AlphaBlendEnable = <enabled>; }
}
technique Empty { }
)";

// A refused text is noted as a failure but does not end the test, because ASSERT works only in
// functions that return void. The caller then goes on with an empty effect, which is why the tests
// ASSERT a size before they index into techniques, passes or states.
HlslEffect readOrFail(const std::string& text) {
  const HlslEffectResult result = readHlslEffect(text, "test.fx");
  EXPECT_TRUE(result.effect.has_value()) << result.error;
  return result.effect.value_or(HlslEffect{});
}

// The reference points into effect, so effect must outlive it; the tests keep it in a local
// variable. A missing name is noted as a failure and gives a static empty parameter, so that the
// reference is still a valid one.
const HlslParameter& named(const HlslEffect& effect, const char* name) {
  const auto found = std::find_if(effect.parameters.begin(), effect.parameters.end(),
                                  [&](const HlslParameter& p) { return p.name == name; });
  static const HlslParameter none;
  EXPECT_NE(found, effect.parameters.end()) << name;
  return found == effect.parameters.end() ? none : *found;
}

// Initial values are held as 32-bit words whatever the scalar type, so a float is compared by its
// bit pattern: 1.0f is 0x3F800000, not 1.
std::uint32_t bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

TEST(HlslEffect, ReadsParametersWithTypesAndInitialValues) {
  const HlslEffect effect = readOrFail(smallEffect);
  std::vector<std::string> names;
  for (const HlslParameter& parameter : effect.parameters) {
    names.push_back(parameter.name);
  }
  // Parameters come in the order of their declarations. The static const array is not among them,
  // nor is the field notAParameter, whose struct no global uses.
  EXPECT_EQ(names, (std::vector<std::string>{"transform", "offset", "count", "mask", "enabled",
                                             "level", "light", "image", "imageSampler"}));

  const HlslParameter& transform = named(effect, "transform");
  EXPECT_EQ(transform.kind, HlslParameterKind::numeric);
  EXPECT_EQ(transform.numeric.shape, HlslShape::matrix);
  EXPECT_EQ(transform.numeric.rows, 4u);
  EXPECT_EQ(transform.numeric.columns, 4u);
  // 4 rows of 4 columns at 4 bytes each.
  EXPECT_EQ(hlslNumericBytes(transform.numeric), 64u);
  EXPECT_TRUE(transform.initialValue.empty());
  EXPECT_EQ(transform.line, 5);

  const HlslParameter& offset = named(effect, "offset");
  EXPECT_EQ(offset.numeric.shape, HlslShape::vector);
  // A vector counts as one row, so float2 is 1 by 2.
  EXPECT_EQ(offset.numeric.rows, 1u);
  EXPECT_EQ(offset.numeric.columns, 2u);
  // The constructor form is read as a list of values, and the integer literal -2 is stored as a
  // float because the parameter holds floats.
  EXPECT_EQ(offset.initialValue, (std::vector<std::uint32_t>{bits(0.5f), bits(-2.0f)}));

  EXPECT_EQ(named(effect, "count").numeric.scalar, HlslScalar::integer);
  EXPECT_EQ(named(effect, "count").initialValue, std::vector<std::uint32_t>{3});
  EXPECT_EQ(named(effect, "mask").initialValue, std::vector<std::uint32_t>{0xFF});
  EXPECT_EQ(named(effect, "enabled").numeric.scalar, HlslScalar::boolean);
  EXPECT_EQ(named(effect, "enabled").initialValue, std::vector<std::uint32_t>{1});
  // A half is treated as a full 32-bit float, in its scalar type as well as in the stored value.
  EXPECT_EQ(named(effect, "level").numeric.scalar, HlslScalar::floating);
  EXPECT_EQ(named(effect, "level").initialValue, std::vector<std::uint32_t>{bits(1.0f)});

  const HlslParameter& light = named(effect, "light");
  EXPECT_EQ(light.kind, HlslParameterKind::structure);
  EXPECT_EQ(light.structName, "Light");
  ASSERT_EQ(light.fields.size(), 3u);
  EXPECT_EQ(light.fields[1].name, "colour");
  EXPECT_EQ(light.fields[1].type.columns, 4u);
  // The fields follow one another without padding: 3 words for dir, 4 for colour and 1 for range
  // make 8. Word 1 is therefore the -1 of dir, and word 7 the range, written as 1e2.
  EXPECT_EQ(light.initialValue.size(), 8u);
  EXPECT_EQ(light.initialValue[1], bits(-1.0f));
  EXPECT_EQ(light.initialValue[7], bits(100.0f));

  EXPECT_EQ(named(effect, "image").kind, HlslParameterKind::texture);
  const HlslParameter& sampler = named(effect, "imageSampler");
  EXPECT_EQ(sampler.kind, HlslParameterKind::sampler2D);
  ASSERT_EQ(sampler.samplerStates.size(), 4u);
  // A name in angle brackets is kept as a reference to the parameter, not replaced by its value;
  // MaxAnisotropy refers to count in the same way and does not become 3.
  EXPECT_EQ(sampler.samplerStates[0].value, HlslStateValue::parameter);
  EXPECT_EQ(sampler.samplerStates[0].parameter, "image");
  EXPECT_EQ(sampler.samplerStates[0].operation, findHlslState("Texture")->operation);
  // The name keeps the effect's own spelling, while the operation is found without regard to case.
  EXPECT_EQ(sampler.samplerStates[1].name, "minfilter");
  EXPECT_EQ(sampler.samplerStates[1].operation, findHlslState("MinFilter")->operation);
  EXPECT_EQ(sampler.samplerStates[1].constant, 2u);
  EXPECT_EQ(sampler.samplerStates[2].parameter, "count");
  EXPECT_EQ(sampler.samplerStates[3].constant, 3u);
  EXPECT_EQ(sampler.samplerStates[3].line, 18);
}

TEST(HlslEffect, ReadsTechniquesPassesAndTheirStates) {
  const HlslEffect effect = readOrFail(smallEffect);
  ASSERT_EQ(effect.techniques.size(), 2u);
  EXPECT_EQ(effect.techniques[0].name, "Draw");
  EXPECT_TRUE(effect.techniques[1].passes.empty());
  ASSERT_EQ(effect.techniques[0].passes.size(), 2u);
  const HlslPass& first = effect.techniques[0].passes[0];
  EXPECT_EQ(first.name, "First");
  // States keep the order in which the pass sets them, so index 2 is ZFunc and index 5 is
  // AlphaRef.
  ASSERT_EQ(first.states.size(), 6u);
  EXPECT_EQ(first.states[0].value, HlslStateValue::shader);
  EXPECT_EQ(first.states[0].profile, "vs_3_0");
  EXPECT_EQ(first.states[0].entryPoint, "vertexMain");
  EXPECT_EQ(first.states[1].profile, "ps_2_0");
  EXPECT_EQ(first.states[1].entryPoint, "shade");
  EXPECT_EQ(first.states[2].constant, 4u);  // D3DCMP_LESSEQUAL
  EXPECT_EQ(first.states[3].constant, 3u);  // D3DCULL_CCW
  EXPECT_EQ(first.states[4].constant, 0u);
  // The constant alone cannot tell FALSE from the number 0, so the flag records that a boolean
  // word was written.
  EXPECT_TRUE(first.states[4].booleanConstant);
  EXPECT_FALSE(first.states[3].booleanConstant);
  // -1 is stored modulo 2^32, which gives 4294967295.
  EXPECT_EQ(first.states[5].constant, 0xFFFFFFFFu);
  const HlslPass& second = effect.techniques[0].passes[1];
  EXPECT_TRUE(second.name.empty());
  ASSERT_EQ(second.states.size(), 1u);
  EXPECT_EQ(second.states[0].parameter, "enabled");
}

// The parts that only the effect compiler reads are expected to be blanked in place, not cut out.
// With the same length and the same line breaks, a position in the shader source is the same
// position in the effect.
TEST(HlslEffect, ShaderSourceLeavesOutWhatOnlyTheEffectCompilerReads) {
  const std::string text = smallEffect;
  const HlslEffect effect = readOrFail(text);
  const std::string& source = effect.shaderSource;
  ASSERT_EQ(source.size(), text.size());
  EXPECT_EQ(std::count(source.begin(), source.end(), '\n'),
            std::count(text.begin(), text.end(), '\n'));
  EXPECT_EQ(source.find("technique"), std::string::npos);
  EXPECT_EQ(source.find("sampler_state"), std::string::npos);
  EXPECT_EQ(source.find("LessEqual"), std::string::npos);
  // Declarations and functions stay where they were.
  for (const char* kept : {"sampler2D imageSampler", "float4x4 transform;",
                           "return tex2D(imageSampler, p.xy);", "static const float"}) {
    EXPECT_EQ(source.find(kept), text.find(kept)) << kept;
  }
  // The sampler's declaration ends where its initializer did.
  const std::size_t afterName = source.find("sampler2D imageSampler") + 22;
  // The 22 characters of "sampler2D imageSampler" are 9 + 1 + 12. In the effect, the first "};"
  // after sampler_state closes the sampler, and the 1 steps over its brace to the semicolon.
  const std::size_t semicolon = source.find(';', afterName);
  EXPECT_EQ(semicolon, text.find("};", text.find("sampler_state")) + 1);
  // Only blanks lie between the name and that semicolon, so the '=' has to go along with the
  // block, or the declaration would not compile.
  EXPECT_EQ(source.find_first_not_of(" \n", afterName), semicolon);
}

TEST(HlslEffect, ReadsTheBackendsEffect) {
  std::ifstream file("src/platform/win32_d3d9/blinn_phong.fx", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // A file that cannot be opened also gives an empty text. Stopping here keeps that case apart
  // from a mistake in the reader.
  ASSERT_FALSE(text.empty());
  const HlslEffect effect = readOrFail(text);
  std::vector<std::string> techniques;
  for (const HlslTechnique& technique : effect.techniques) {
    techniques.push_back(technique.name);
    for (const HlslPass& pass : technique.passes) {
      // Only a state that compiles a shader has an entry point, so this counts the shaders that a
      // pass sets.
      const auto shaders = std::count_if(pass.states.begin(), pass.states.end(),
                                         [](const HlslState& s) { return !s.entryPoint.empty(); });
      EXPECT_EQ(shaders, 2) << technique.name;
    }
  }
  EXPECT_EQ(techniques, (std::vector<std::string>{"PerPixelDirectionalLighting",
                                                  "PerPixelSpotLighting", "LagGraph"}));
  EXPECT_EQ(named(effect, "light").fields.size(), 8u);
  EXPECT_EQ(named(effect, "material").fields.size(), 5u);
  EXPECT_EQ(named(effect, "maxAnisotropy").initialValue, std::vector<std::uint32_t>{1});
  EXPECT_EQ(named(effect, "colorMap").samplerStates.size(), 7u);
}

TEST(HlslEffect, ReportsTheLineOfEachMistake) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"\nfloat5 a;\n", 2, "unknown type 'float5'"},
      {"float4x5 a;\n", 1, "unknown type 'float4x5'"},
      {"float a[4];\n", 1, "array parameters are not supported"},
      {"float a < int b = 1; >;\n", 1, "annotations are not supported"},
      {"const float a = 1;\n", 1, "const globals are not supported"},
      {"#define X 1\n", 1, "preprocessor lines are not supported"},
      {"\n\n/* open", 3, "a comment that does not end"},
      {"float f() {\n{ return 1; }\n", 1, "'{' without its '}'"},
      {"float2 a = { 1, 2, 3 };\n", 1, "more values than the 2 components of 'a'"},
      {"float2 a = 1;\n", 1, "1 values for the 2 components of 'a'"},
      {"int a = 1.5;\n", 1, "'1.5' is not a 32-bit integer"},
      {"int a = 4294967296;\n", 1, "'4294967296' is not a 32-bit integer"},
      {"float a = x;\n", 1, "expected a number, found 'x'"},
      {"float a = {{{{{{{{{1}}}}}}}}};\n", 1, "braces nested too deep"},
      {"texture t = 1;\n", 1, "a texture parameter takes no initial value"},
      {"struct S { float a; };\nstruct S { float b; };\n", 2, "struct 'S' defined twice"},
      {"struct S { float a; }; struct U { S s; };\nU u;\n", 2,
       "struct 'U' has a field 's' of type 'S', which a parameter cannot hold"},
      {"float a;\nint a;\n", 2, "parameter 'a' declared twice"},
      {"technique T { }\ntechnique T { }\n", 2, "technique 'T' defined twice"},
      {"technique T { pass P { Shine = 1; } }\n", 1, "unknown state 'Shine'"},
      {"technique T { pass P {\nZFunc = Sideways; } }\n", 2, "'Sideways' is no value of 'ZFunc'"},
      {"technique T { pass P { ZFunc = <missing>; } }\n", 1, "no parameter 'missing'"},
      {"float2 v;\ntechnique T { pass P { ZFunc = <v>; } }\n", 2,
       "'ZFunc' cannot take parameter 'v'"},
      {"technique T { pass P { VertexShader = 1; } }\n", 1, "expected compile, found '1'"},
      {"technique T { pass P { ZEnable = compile vs_3_0 f(); } }\n", 1,
       "'ZEnable' takes no shader"},
      {"float4 f() { return 0; }\ntechnique T { pass P { PixelShader = compile vs_3_0 f(); } }\n",
       2, "'PixelShader' needs a ps_ profile, not 'vs_3_0'"},
      {"technique T { pass P {\nVertexShader = compile vs_3_0 g(); } }\n", 2,
       "no function 'g' to compile"},
      {"float4 f(float x) { return x; }\n"
       "technique T { pass P { VertexShader = compile vs_3_0 f(1); } }\n",
       2, "arguments to a compiled function are not supported"},
      {"technique T { pass P { MinFilter = Linear; } }\n", 1,
       "'MinFilter' belongs in a sampler_state block"},
      {"sampler s = sampler_state { ZEnable = true; };\n", 1, "'ZEnable' is no sampler state"},
      {"sampler s = sampler_state { Texture = 1; };\n", 1,
       "expected '<' and a texture parameter, found '1'"},
      {"technique T { pass P { ZEnable = true } }\n", 1, "expected ';', found '}'"},
      {"float a = \"x\";\n", 1, "strings are not supported"},
  };
  // A technique after each, so that the mistake is the only one.
  for (const Case& c : cases) {
    const std::string text = std::string(c.text) + "technique Last { pass P { ZEnable = 1; } }\n";
    const HlslEffectResult result = readHlslEffect(text, "bad.fx");
    EXPECT_FALSE(result.effect.has_value()) << c.text;
    // The whole message is compared, so a change of wording in the reader must be made here too.
    // The first case gives "bad.fx(2): error: unknown type 'float5'".
    EXPECT_EQ(result.error, "bad.fx(" + std::to_string(c.line) + "): error: " + c.message)
        << c.text;
  }
  const HlslEffectResult none = readHlslEffect("float4 a;\n", "none.fx");
  EXPECT_EQ(none.error, "none.fx(2): error: the effect has no technique");
}

TEST(HlslEffectStates, NamesAndValues) {
  struct Case {
    const char* state;
    const char* word;
    std::optional<std::uint32_t> value;
  };
  // A word has a meaning only together with its state: None is 1 for CullMode but 0 for MipFilter.
  // The last two rows pair a state with a word that belongs to another one, which must give no
  // value instead of the other state's number.
  const Case cases[] = {
      {"ZFunc", "Always", 8},
      {"zfunc", "lessequal", 4},
      {"CullMode", "None", 1},
      {"MipFilter", "None", 0},
      {"MinFilter", "Anisotropic", 3},
      {"SrcBlend", "InvSrcAlpha", 6},
      {"AddressV", "Clamp", 3},
      {"FillMode", "Wireframe", 2},
      {"BlendOp", "RevSubtract", 3},
      {"ZWriteEnable", "TRUE", 1},
      {"AlphaBlendEnable", "false", 0},
      {"ZFunc", "Linear", std::nullopt},
      {"ZEnable", "LessEqual", std::nullopt},
  };
  for (const Case& c : cases) {
    const HlslStateInfo* state = findHlslState(c.state);
    // ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(state, nullptr) << c.state;
    EXPECT_EQ(hlslStateValue(*state, c.word), c.value) << c.state << " = " << c.word;
  }
  EXPECT_EQ(findHlslState("Shine"), nullptr);
  // One lookup serves render states, sampler states and shaders, and the target tells them apart.
  // It is needed because the device numbers of render and sampler states are separate series that
  // overlap.
  EXPECT_EQ(findHlslState("MaxAnisotropy")->target, HlslStateTarget::samplerState);
  EXPECT_EQ(findHlslState("MaxAnisotropy")->deviceState, 10u);  // D3DSAMP_MAXANISOTROPY
  EXPECT_EQ(findHlslState("CullMode")->deviceState, 22u);       // D3DRS_CULLMODE
  EXPECT_EQ(findHlslState("VertexShader")->target, HlslStateTarget::vertexShader);
}

}  // namespace
}  // namespace rollwisp
