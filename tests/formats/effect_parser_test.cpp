/*
 * Feeds effect texts to parseEffect and checks either the parsed effect or the exact error
 * message. One text covers blocks, techniques and pass states that parse, a table of broken texts
 * pins the wording and line of errors, and a last table sits on and just past the limits on
 * programs and stage size. Line numbers count from 1 in the text handed over, so a newline added
 * to a text can change what its test must expect.
 */
#include "formats/effect_parser.hpp"

#include <gtest/gtest.h>

#include <string>

namespace rollwisp {
namespace {

constexpr const char* twoTechniques = R"(// header
shared {
uniform vec4 tint; /* a { brace } in a comment */
}
vertex V {
void main() { gl_Position = vec4(0.0); }
}
fragment F {
out vec4 c;
void main() { c = tint; } // }
}
technique First {
  pass a { vertex = V; fragment = F; }
  pass b { vertex = V; fragment = F; cull = none; depthFunc = always; depthWrite = false;
           blend = true; switch = LIT; switchParameter = light.level; }
}
technique Second { }
)";

TEST(EffectParser, ReadsBlocksTechniquesPassesAndStates) {
  const EffectParseResult result = parseEffect(twoTechniques, "test.fx");
  ASSERT_TRUE(result.effect.has_value()) << result.error;
  const EffectSource& effect = *result.effect;
  EXPECT_EQ(effect.shared.line, 2);
  EXPECT_NE(effect.shared.code.find("uniform vec4 tint;"), std::string::npos);
  ASSERT_EQ(effect.fragmentBlocks.size(), 1u);
  EXPECT_EQ(effect.fragmentBlocks[0].line, 8);
  EXPECT_NE(effect.fragmentBlocks[0].code.find("c = tint;"), std::string::npos);
  ASSERT_EQ(effect.techniques.size(), 2u);
  EXPECT_EQ(effect.techniques[0].name, "First");
  // A technique without passes is accepted, unlike an effect without techniques.
  EXPECT_TRUE(effect.techniques[1].passes.empty());
  ASSERT_EQ(effect.techniques[0].passes.size(), 2u);
  // Pass a names only its two blocks, so these are the states a pass has when it sets none.
  const PassStates& defaults = effect.techniques[0].passes[0].states;
  EXPECT_EQ(defaults.depthFunc, DepthFunc::lessEqual);
  EXPECT_TRUE(defaults.depthWrite);
  EXPECT_EQ(defaults.cull, CullMode::counterClockwise);
  EXPECT_FALSE(defaults.blend);
  const PassStates& changed = effect.techniques[0].passes[1].states;
  EXPECT_EQ(changed.depthFunc, DepthFunc::always);
  EXPECT_FALSE(changed.depthWrite);
  EXPECT_EQ(changed.cull, CullMode::none);
  EXPECT_TRUE(changed.blend);
  EXPECT_TRUE(effect.techniques[0].passes[0].switchName.empty());
  EXPECT_TRUE(effect.techniques[0].passes[0].switchParameter.empty());
  EXPECT_EQ(effect.techniques[0].passes[1].switchName, "LIT");
  EXPECT_EQ(effect.techniques[0].passes[1].switchParameter, "light.level");
}

TEST(EffectParser, ReportsTheLineOfEachMistake) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"", "test.fx(1): error: the effect has no technique"},
      {"\nvertex V {\n void main() {}\n", "test.fx(2): error: block 'V' is not closed"},
      {"sampler S { }", "test.fx(1): error: unknown block 'sampler'"},
      {"vertex V { }\nfragment F { }\ntechnique T {\n pass p { vertex = W; fragment = F; }\n}",
       "test.fx(4): error: no vertex block named 'W'"},
      {"vertex V { }\nfragment F { }\ntechnique T {\n pass p { vertex = V; }\n}",
       "test.fx(4): error: pass 'p' needs a vertex and a fragment block"},
      {"vertex V { }\nfragment F { }\ntechnique T { pass p {\n vertex = V; fragment = F;\n"
       " cull = sideways; } }",
       "test.fx(5): error: unknown cull mode 'sideways'"},
      {"vertex V { }\nfragment F { }\ntechnique T { pass p { vertex = V fragment = F; } }",
       "test.fx(3): error: expected ';'"},
      {"/* never closed\n\n", "test.fx(1): error: unterminated comment"},
      {"technique T { }\ntechnique T { }", "test.fx(2): error: technique 'T' defined twice"},
      {"vertex V { }\nfragment F { }\ntechnique T {\n pass p { vertex = V; fragment = F;\n"
       " switch = LIT; } }",
       "test.fx(4): error: pass 'p' needs both a switch and its switchParameter"},
      {"vertex V { }\nfragment F { }\ntechnique T { pass p { vertex = V; fragment = F;\n"
       " switchParameter = light.; switch = LIT; } }",
       "test.fx(4): error: expected a member name after '.'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const EffectParseResult result = parseEffect(c.text, "test.fx");
    EXPECT_FALSE(result.effect.has_value());
    EXPECT_EQ(result.error, c.expected);
  }
}

// Passes with the given switches ('S': with one, '-': without), one per line from line 3.
std::string passes(const std::string& kinds) {
  std::string text = "vertex V { }\nfragment F { }\ntechnique T {\n";
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    text += " pass p" + std::to_string(i) + " { vertex = V; fragment = F;" +
            (kinds[i] == 'S' ? " switch = S; switchParameter = s;" : "") + " }\n";
  }
  return text + "}\n";
}

TEST(EffectParser, AsksTheDriverForNoMoreThanItsLimits) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;  // empty: parses
  };
  const std::string full(maxEffectPrograms, '-');
  // A stage counts its block plus the shared code. These 16382 bytes reach exactly 16384 with {xx}
  // and 16385 with {xxx}.
  const std::string stage(maxEffectStageBytes - 2, 'x');
  // The oversized stage has its shared block last, so its size is known only after the passes have
  // been read. The unused block holds 32764 bytes and still parses.
  const Case cases[] = {
      {"every program", passes(full), ""},
      {"every program with switches", passes(std::string(maxEffectPrograms / 2, 'S')), ""},
      {"one program more", passes(full + "-"),
       "test.fx(20): error: pass 'p16' makes more than 16 programs to compile (a pass with a "
       "switch is two)"},
      {"one switched pass more", passes(full.substr(1) + "S"),
       "test.fx(19): error: pass 'p15' makes more than 16 programs to compile (a pass with a "
       "switch is two)"},
      {"a stage as large as it may be",
       "shared {" + stage +
           "}\nvertex V {xx}\nfragment F {}\ntechnique T { pass p { vertex = V; "
           "fragment = F; } }",
       ""},
      {"a stage one byte larger",
       "vertex V {x}\nfragment F {xxx}\ntechnique T { pass p { vertex = V; fragment = F; } }\n"
       "shared {" +
           stage + "}",
       "test.fx(2): error: fragment block 'F' with the shared code is 16385 bytes, more than the "
       "16384 a stage may have"},
      {"a large block that no pass uses",
       "vertex V {}\nfragment F {}\nvertex Unused {" + stage + stage +
           "}\ntechnique T { pass p { vertex = V; fragment = F; } }",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EffectParseResult result = parseEffect(c.text, "test.fx");
    EXPECT_EQ(result.error, c.expected);
    // An empty expectation means success, and the error must then be empty too.
    EXPECT_EQ(result.effect.has_value(), *c.expected == '\0');
  }
}

}  // namespace
}  // namespace rollwisp
