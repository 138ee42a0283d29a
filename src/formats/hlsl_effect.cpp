/*
 * Reads the text of an HLSL effect into its parameters, techniques, passes and states, and keeps
 * the rest as shader source. The text is first cut into tokens, then one walk over them builds the
 * result, skipping function bodies without reading them. A parameter must be declared before a
 * state refers to it, while the functions to compile are looked up after the last token. Technique
 * and sampler_state text is noted by offset on the way and blanked at the end. The first error is
 * thrown where it is found and becomes a message with its line.
 */
#include "formats/hlsl_effect.hpp"

#include <charconv>
#include <cstddef>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "formats/decimal_float.hpp"
#include "formats/hlsl_effect_states.hpp"

namespace rollwisp {

namespace {

// A float's bits; std::bit_cast is missing from the browser build's older library.
std::uint32_t bitsOf(float value) {
  // Copying the bytes avoids the undefined behaviour of reading a float through an integer
  // pointer. 1.0f gives 0x3F800000.
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Thrown by the tokenizer and the reader alike, and caught in readHlslEffect, which adds the file
// name.
struct ReadError {
  int line;
  std::string message;
};

enum class TokenKind { identifier, number, punctuation, end };

// text is a view into the source, so a token is usable only while that source lives.
struct Token {
  TokenKind kind = TokenKind::end;
  std::string_view text;
  int line = 1;
  // Offsets of the token's first character and of the one after it.
  std::size_t begin = 0;
  std::size_t end = 0;
};

bool isIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isIdentifierPart(char c) {
  return isIdentifierStart(c) || isDigit(c);
}

// true or false in any case, as states take them.
bool isTruthWord(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) {
    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return lower == "true" || lower == "false";
}

// How deep braces may nest in an initial value.
constexpr int maxBraceDepth = 8;

// Drops spaces and comments and closes the list with an end token, even for empty text, so the
// reader has a token to stand on. Punctuation comes out one character at a time: == is two tokens.
std::vector<Token> tokenize(std::string_view text) {
  std::vector<Token> tokens;
  std::size_t at = 0;
  int line = 1;
  // Gives a null character past the end, so a slash that ends the text is taken as punctuation
  // without reading beyond it.
  const auto peek = [&](std::size_t ahead) {
    return at + ahead < text.size() ? text[at + ahead] : '\0';
  };
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\n') {
      ++line;
      ++at;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++at;
    } else if (c == '/' && peek(1) == '/') {
      while (at < text.size() && text[at] != '\n') {
        ++at;
      }
    } else if (c == '/' && peek(1) == '*') {
      // The opening line is kept for the error, as line has reached the end of the text by then.
      // Newlines inside the comment still count, or later tokens would report too low a line.
      const int startLine = line;
      at += 2;
      while (at < text.size() && !(text[at] == '*' && peek(1) == '/')) {
        line += text[at] == '\n' ? 1 : 0;
        ++at;
      }
      if (at >= text.size()) {
        throw ReadError{startLine, "a comment that does not end"};
      }
      at += 2;
    } else if (c == '#') {
      throw ReadError{line, "preprocessor lines are not supported"};
    } else if (c == '"') {
      throw ReadError{line, "strings are not supported"};
    } else {
      Token token;
      token.line = line;
      token.begin = at;
      if (isIdentifierStart(c)) {
        token.kind = TokenKind::identifier;
        while (at < text.size() && isIdentifierPart(text[at])) {
          ++at;
        }
      } else if (isDigit(c) || (c == '.' && isDigit(peek(1)))) {
        token.kind = TokenKind::number;
        // Gathers more than valid numbers and leaves the judging to the conversion: 12abc is one
        // token. A sign belongs to the number only right after e or E, so 1e-3 is one token and
        // 1-3 is three.
        while (at < text.size() && (isIdentifierPart(text[at]) || text[at] == '.' ||
                                    ((text[at] == '+' || text[at] == '-') &&
                                     (text[at - 1] == 'e' || text[at - 1] == 'E')))) {
          ++at;
        }
      } else if (static_cast<unsigned char>(c) >= 0x21 && static_cast<unsigned char>(c) < 0x7F) {
        token.kind = TokenKind::punctuation;
        ++at;
      } else {
        throw ReadError{line, "a character that is not HLSL"};
      }
      token.end = at;
      token.text = text.substr(token.begin, token.end - token.begin);
      tokens.push_back(token);
    }
  }
  Token end;
  end.line = line;
  end.begin = end.end = text.size();
  tokens.push_back(end);
  return tokens;
}

// A struct as declared: a field of a non-numeric type keeps that type's name.
struct StructField {
  std::string name;
  std::optional<HlslNumeric> numeric;
  std::string typeName;
};

// Only 1 to 4 are sizes, so float0 and float5 are not types.
std::optional<std::uint32_t> dimension(std::string_view digit) {
  if (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '4') {
    return static_cast<std::uint32_t>(digit[0] - '0');
  }
  return std::nullopt;
}

// bool, int, uint, half and float, alone or with N or NxM after them.
std::optional<HlslNumeric> numericType(std::string_view name) {
  static const std::pair<std::string_view, HlslScalar> bases[] = {
      {"bool", HlslScalar::boolean},   {"int", HlslScalar::integer},
      {"uint", HlslScalar::integer},   {"half", HlslScalar::floating},
      {"float", HlslScalar::floating},
  };
  // No base is the start of another, so at most one matches. float3 leaves "3", a vector of 3
  // columns; float4x3 leaves "4x3", 4 rows by 3 columns. Other endings, such as the "eger" of
  // integer, run out of the loop as not numeric.
  for (const auto& [base, scalar] : bases) {
    if (!name.starts_with(base)) {
      continue;
    }
    const std::string_view rest = name.substr(base.size());
    HlslNumeric type;
    type.scalar = scalar;
    if (rest.empty()) {
      return type;
    }
    if (rest.size() == 1) {
      const auto columns = dimension(rest);
      if (!columns) {
        return std::nullopt;
      }
      type.shape = HlslShape::vector;
      type.columns = *columns;
      return type;
    }
    if (rest.size() == 3 && rest[1] == 'x') {
      const auto rows = dimension(rest.substr(0, 1));
      const auto columns = dimension(rest.substr(2, 1));
      if (!rows || !columns) {
        return std::nullopt;
      }
      type.shape = HlslShape::matrix;
      type.rows = *rows;
      type.columns = *columns;
      return type;
    }
  }
  return std::nullopt;
}

// A cursor over the tokens, good for one read. tokens_ does not change after construction, so the
// token references that next and expect return stay valid while the cursor moves on.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text), tokens_(tokenize(text)) {}

  HlslEffect read() {
    HlslEffect effect;
    while (peek().kind != TokenKind::end) {
      // The first word is consumed here: technique finds its keyword one token behind the cursor,
      // and declaration is handed the word itself.
      const Token& first = expectIdentifier("a declaration");
      if (first.text == "technique") {
        effect.techniques.push_back(technique(effect));
      } else if (first.text == "struct") {
        structDefinition();
      } else {
        declaration(first, effect);
      }
    }
    if (effect.techniques.empty()) {
      throw ReadError{peek().line, "the effect has no technique"};
    }
    // Checked only now because a technique may stand before the functions it compiles.
    for (const HlslTechnique& technique : effect.techniques) {
      for (const HlslPass& pass : technique.passes) {
        for (const HlslState& state : pass.states) {
          if (state.value == HlslStateValue::shader && !functions_.contains(state.entryPoint)) {
            throw ReadError{state.line, "no function '" + state.entryPoint + "' to compile"};
          }
        }
      }
    }
    effect.shaderSource = shaderSource();
    return effect;
  }

 private:
  const Token& peek() const { return tokens_[position_]; }

  // Stays on the end token however often it is called, so position_ never leaves the list. A loop
  // that calls it must therefore test for the end itself.
  const Token& next() {
    const Token& token = tokens_[position_];
    if (token.kind != TokenKind::end) {
      ++position_;
    }
    return token;
  }

  bool peekIs(std::string_view text) const {
    return peek().kind != TokenKind::end && peek().text == text;
  }

  bool accept(std::string_view text) {
    if (peekIs(text)) {
      next();
      return true;
    }
    return false;
  }

  [[noreturn]] void unexpected(std::string_view wanted) const {
    const Token& token = peek();
    const std::string found =
        token.kind == TokenKind::end ? "the end of the file" : "'" + std::string(token.text) + "'";
    throw ReadError{token.line, "expected " + std::string(wanted) + ", found " + found};
  }

  const Token& expect(std::string_view text) {
    if (!peekIs(text)) {
      unexpected("'" + std::string(text) + "'");
    }
    return next();
  }

  const Token& expectIdentifier(std::string_view what) {
    if (peek().kind != TokenKind::identifier) {
      unexpected(what);
    }
    return next();
  }

  // Skips a bracketed run whose opening token has just been read, nested brackets included.
  void skipBalanced(std::string_view open, std::string_view close, int line) {
    // Only the given pair is counted. For (a(b)c), with the first bracket already read, depth goes
    // 1, 2, 1, 0. A missing end is reported at the line of the opening, which the caller passes
    // in.
    int depth = 1;
    while (depth > 0) {
      const Token& token = next();
      if (token.kind == TokenKind::end) {
        throw ReadError{line,
                        "'" + std::string(open) + "' without its '" + std::string(close) + "'"};
      }
      if (token.text == open) {
        ++depth;
      } else if (token.text == close) {
        --depth;
      }
    }
  }

  void structDefinition() {
    const Token& name = expectIdentifier("a struct name");
    if (structs_.contains(std::string(name.text))) {
      throw ReadError{name.line, "struct '" + std::string(name.text) + "' defined twice"};
    }
    expect("{");
    std::vector<StructField> fields;
    while (!accept("}")) {
      const Token& type = expectIdentifier("a field type");
      const Token& field = expectIdentifier("a field name");
      // A field type that is not numeric is no error yet. It matters only when a parameter uses
      // the struct, and parameterType then names the type in its message.
      StructField entry{std::string(field.text), numericType(type.text), std::string(type.text)};
      if (accept("[")) {
        // An array field: fine in shader code, never in a parameter.
        skipBalanced("[", "]", field.line);
        entry.numeric.reset();
      }
      if (accept(":")) {
        expectIdentifier("a semantic");
      }
      expect(";");
      fields.push_back(std::move(entry));
    }
    expect(";");
    structs_.emplace(std::string(name.text), std::move(fields));
  }

  // Reads what starts with a modifier or a type. A function, a constant and a parameter look alike
  // up to the token after the name, so "(" is tested first: static float f() {} is a function,
  // static float f = 1; is passed over, and float f = 1; becomes a parameter.
  void declaration(const Token& first, HlslEffect& effect) {
    bool isStatic = false;
    bool isConst = false;
    const Token* type = &first;
    static const std::set<std::string_view> modifiers = {
        "uniform", "extern", "shared", "row_major", "inline", "static", "column_major", "const"};
    while (modifiers.contains(type->text)) {
      isStatic = isStatic || type->text == "static";
      isConst = isConst || type->text == "const";
      type = &expectIdentifier("a type");
    }
    // Tested once the modifiers are all read, so that static const and const static are treated
    // alike.
    if (isConst && !isStatic) {
      throw ReadError{type->line, "const globals are not supported"};
    }
    const Token& name = expectIdentifier("a name");
    if (accept("(")) {
      function(name);
      return;
    }
    if (isStatic) {
      // Shader code's own constant: no parameter.
      while (!accept(";")) {
        // The end is tested on each step, since next does not move past it and the loop would
        // never stop.
        if (next().kind == TokenKind::end) {
          unexpected("';'");
        }
      }
      return;
    }
    effect.parameters.push_back(parameter(*type, name, effect));
  }

  // The arguments and the body are skipped here and stay in the shader source. A prototype, which
  // ends at its semicolon, is not recorded, so it cannot satisfy a compile state on its own.
  void function(const Token& name) {
    skipBalanced("(", ")", name.line);
    if (accept(":")) {
      expectIdentifier("a semantic");
    }
    if (accept(";")) {
      return;
    }
    const Token& open = expect("{");
    skipBalanced("{", "}", open.line);
    functions_.insert(std::string(name.text));
  }

  // Reads on from the token after the name. Names must be unique because states refer to
  // parameters by name, and checkReference stops at the first match.
  HlslParameter parameter(const Token& type, const Token& name, const HlslEffect& effect) {
    for (const HlslParameter& earlier : effect.parameters) {
      if (earlier.name == name.text) {
        throw ReadError{name.line, "parameter '" + earlier.name + "' declared twice"};
      }
    }
    HlslParameter parameter;
    parameter.name = name.text;
    parameter.line = name.line;
    parameterType(type, parameter);
    if (peekIs("[")) {
      throw ReadError{name.line, "array parameters are not supported"};
    }
    if (accept(":")) {
      parameter.semantic = expectIdentifier("a semantic").text;
    }
    if (peekIs("<")) {
      throw ReadError{name.line, "annotations are not supported"};
    }
    if (accept("=")) {
      // accept has just passed the "=", so it is the token before the cursor; after samplerStates
      // that place holds the closing brace. For sampler s = sampler_state { ... }; the source thus
      // keeps sampler s and the semicolon.
      const std::size_t initializerBegin = tokens_[position_ - 1].begin;
      if (parameter.kind == HlslParameterKind::sampler ||
          parameter.kind == HlslParameterKind::sampler2D) {
        parameter.samplerStates = samplerStates(effect);
        blanked_.emplace_back(initializerBegin, tokens_[position_ - 1].end);
      } else if (parameter.kind == HlslParameterKind::texture ||
                 parameter.kind == HlslParameterKind::texture2D) {
        throw ReadError{name.line, "a texture parameter takes no initial value"};
      } else {
        // Unlike a sampler_state block, this initial value is not blanked and stays in the shader
        // source as well.
        parameter.initialValue = initialValue(parameter);
      }
    }
    expect(";");
    return parameter;
  }

  // Object types are matched by their full name, then numeric types, then the structs read so far,
  // so a struct must be defined above the parameter that uses it.
  void parameterType(const Token& type, HlslParameter& parameter) {
    static const std::pair<std::string_view, HlslParameterKind> objects[] = {
        {"texture", HlslParameterKind::texture},
        {"texture2D", HlslParameterKind::texture2D},
        {"sampler", HlslParameterKind::sampler},
        {"sampler2D", HlslParameterKind::sampler2D},
    };
    for (const auto& [typeName, kind] : objects) {
      if (type.text == typeName) {
        parameter.kind = kind;
        return;
      }
    }
    if (const auto numeric = numericType(type.text)) {
      parameter.kind = HlslParameterKind::numeric;
      parameter.numeric = *numeric;
      return;
    }
    const auto found = structs_.find(std::string(type.text));
    if (found == structs_.end()) {
      throw ReadError{type.line, "unknown type '" + std::string(type.text) + "'"};
    }
    parameter.kind = HlslParameterKind::structure;
    parameter.structName = type.text;
    for (const StructField& field : found->second) {
      if (!field.numeric) {
        throw ReadError{type.line, "struct '" + parameter.structName + "' has a field '" +
                                       field.name + "' of type '" + field.typeName +
                                       "', which a parameter cannot hold"};
      }
      parameter.fields.push_back(HlslField{field.name, *field.numeric});
    }
  }

  // One word of an initial value, written as the literal the reader stands on.
  std::uint32_t literal(HlslScalar scalar) {
    const int line = peek().line;
    const bool negative = accept("-");
    const Token& token = next();
    // Only these exact spellings count here, while states take any case. For a float component
    // true is the bits of 1.0f, for the others it is 1. A minus before a word falls through to the
    // error below.
    if (token.kind == TokenKind::identifier && !negative &&
        (token.text == "true" || token.text == "false")) {
      const std::uint32_t truth = token.text == "true" ? 1u : 0u;
      if (scalar == HlslScalar::floating) {
        return bitsOf(static_cast<float>(truth));
      }
      return truth;
    }
    if (token.kind != TokenKind::number) {
      throw ReadError{line, "expected a number, found '" + std::string(token.text) + "'"};
    }
    if (scalar == HlslScalar::floating) {
      return floatBits(token, negative);
    }
    // 64 bits leave room to negate any 32-bit value. The cast below then wraps: -1 becomes
    // 0xFFFFFFFF.
    const std::int64_t value = integer(token) * (negative ? -1 : 1);
    if (scalar == HlslScalar::boolean) {
      return value != 0 ? 1u : 0u;
    }
    return static_cast<std::uint32_t>(value);
  }

  // Drops one f or h suffix, so 0.5f is parsed as 0.5 and gives 0x3F000000. The minus was a token
  // of its own and is applied only after parsing.
  static std::uint32_t floatBits(const Token& token, bool negative) {
    std::string_view digits = token.text;
    if (digits.ends_with('f') || digits.ends_with('F') || digits.ends_with('h') ||
        digits.ends_with('H')) {
      digits.remove_suffix(1);
    }
    float value = 0.0f;
    if (!parseDecimalFloat(digits, value)) {
      throw ReadError{token.line, "'" + std::string(token.text) + "' is not a number"};
    }
    return bitsOf(negative ? -value : value);
  }

  // Decimal or 0x hexadecimal, with an optional u or U after it; within 32 bits.
  static std::int64_t integer(const Token& token) {
    std::string_view digits = token.text;
    if (digits.ends_with('u') || digits.ends_with('U')) {
      digits.remove_suffix(1);
    }
    int base = 10;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
      digits.remove_prefix(2);
      base = 16;
    }
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // from_chars stops quietly at the first character it cannot use, so the end is compared as
    // well: 12abc and 1.5 are refused, and so are 0x without digits and 4294967296, one past the
    // range.
    if (error != std::errc{} || end != digits.data() + digits.size() || digits.empty()) {
      throw ReadError{token.line, "'" + std::string(token.text) + "' is not a 32-bit integer"};
    }
    return value;
  }

  // Lists the scalar type of each component first, so that each literal is converted by its place:
  // for a struct of a float2 and an int, {1, 2, 3} yields the bits of 1.0f and 2.0f, then the
  // integer 3.
  std::vector<std::uint32_t> initialValue(const HlslParameter& parameter) {
    std::vector<HlslScalar> components;
    const auto add = [&components](const HlslNumeric& type) {
      components.insert(components.end(), type.rows * type.columns, type.scalar);
    };
    if (parameter.kind == HlslParameterKind::structure) {
      for (const HlslField& field : parameter.fields) {
        add(field.type);
      }
    } else {
      add(parameter.numeric);
    }
    const int line = peek().line;
    std::vector<std::uint32_t> words;
    // Refuses a surplus value before components is indexed with it.
    const auto component = [&] {
      if (words.size() >= components.size()) {
        throw ReadError{line, "more values than the " + std::to_string(components.size()) +
                                  " components of '" + parameter.name + "'"};
      }
      words.push_back(literal(components[words.size()]));
    };
    // An identifier is never the last token, so position_ + 1 is in range. The bracket sets a
    // constructor apart from a plain true or false. Its type need only be numeric; what has to fit
    // the parameter is the number of values.
    if (peek().kind == TokenKind::identifier && tokens_[position_ + 1].text == "(") {
      // A constructor: float3(1, 2, 3).
      if (!numericType(next().text)) {
        throw ReadError{line, "a constructor of a type that is not numeric"};
      }
      expect("(");
      list(")", component);
    } else if (accept("{")) {
      list("}", component);
    } else {
      component();
    }
    // A single value is not spread over the components: float3 c = 1; is refused as 1 value for 3.
    if (words.size() != components.size()) {
      throw ReadError{line, std::to_string(words.size()) + " values for the " +
                                std::to_string(components.size()) + " components of '" +
                                parameter.name + "'"};
    }
    return words;
  }

  // Comma-separated values up to close; braces inside are flattened.
  template <typename Component>
  void list(std::string_view close, Component& component, int depth = 1) {
    // Each nested brace is a recursive call, so this also limits the stack a text can use. The
    // outermost list is depth 1, and a ninth level is refused.
    if (depth > maxBraceDepth) {
      throw ReadError{peek().line, "braces nested too deep"};
    }
    // An empty list passes here and is reported by initialValue as 0 values. A comma before the
    // closing bracket is refused, because another value has to follow it.
    if (accept(close)) {
      return;
    }
    do {
      if (accept("{")) {
        list("}", component, depth + 1);
      } else {
        component();
      }
    } while (accept(","));
    expect(close);
  }

  std::vector<HlslState> samplerStates(const HlslEffect& effect) {
    expect("sampler_state");
    expect("{");
    std::vector<HlslState> states;
    while (!accept("}")) {
      HlslState state = assignment(effect);
      // Not null: assignment has already refused a name that findHlslState does not know.
      const HlslStateInfo* info = findHlslState(state.name);
      if (info->target != HlslStateTarget::samplerState &&
          info->target != HlslStateTarget::texture) {
        throw ReadError{state.line, "'" + state.name + "' is no sampler state"};
      }
      states.push_back(std::move(state));
    }
    return states;
  }

  // effect holds only what has been read so far, which is why a parameter named in a state must be
  // declared above the technique.
  HlslTechnique technique(const HlslEffect& effect) {
    const std::size_t begin = tokens_[position_ - 1].begin;
    HlslTechnique technique;
    const Token& name = expectIdentifier("a technique name");
    technique.name = name.text;
    technique.line = name.line;
    for (const HlslTechnique& earlier : effect.techniques) {
      if (earlier.name == technique.name) {
        throw ReadError{name.line, "technique '" + technique.name + "' defined twice"};
      }
    }
    if (peekIs("<")) {
      throw ReadError{name.line, "annotations are not supported"};
    }
    expect("{");
    while (!accept("}")) {
      const Token& keyword = expect("pass");
      HlslPass pass;
      pass.line = keyword.line;
      if (peek().kind == TokenKind::identifier) {
        pass.name = next().text;
      }
      if (peekIs("<")) {
        throw ReadError{keyword.line, "annotations are not supported"};
      }
      expect("{");
      while (!accept("}")) {
        // The same syntax as in a sampler_state block, so the state is read first and its target
        // judged afterwards. The test is the reverse of the one in samplerStates: no state is
        // allowed in both places.
        HlslState state = assignment(effect);
        const HlslStateInfo* info = findHlslState(state.name);
        if (info->target == HlslStateTarget::samplerState ||
            info->target == HlslStateTarget::texture) {
          throw ReadError{state.line, "'" + state.name + "' belongs in a sampler_state block"};
        }
        pass.states.push_back(std::move(state));
      }
      technique.passes.push_back(std::move(pass));
    }
    // From the technique keyword to the closing brace, the token just accepted, so nothing of the
    // technique reaches the shader source.
    blanked_.emplace_back(begin, tokens_[position_ - 1].end);
    return technique;
  }

  // State = value; the value a constant, <parameter> or compile profile entry().
  HlslState assignment(const HlslEffect& effect) {
    const Token& name = expectIdentifier("a state name");
    const HlslStateInfo* info = findHlslState(name.text);
    if (info == nullptr) {
      throw ReadError{name.line, "unknown state '" + std::string(name.text) + "'"};
    }
    HlslState state;
    state.name = name.text;
    state.operation = info->operation;
    state.line = name.line;
    expect("=");
    // Shader states take compile and nothing else, and other states refuse it. The profile prefix
    // keeps the two stages apart: a pixel shader state with vs_3_0 is an error. The entry point is
    // only noted here; read looks it up at the end.
    const bool isShader = info->target == HlslStateTarget::vertexShader ||
                          info->target == HlslStateTarget::pixelShader;
    if (accept("compile")) {
      if (!isShader) {
        throw ReadError{name.line, "'" + state.name + "' takes no shader"};
      }
      state.value = HlslStateValue::shader;
      const Token& profile = expectIdentifier("a shader profile");
      const std::string_view prefix = info->target == HlslStateTarget::vertexShader ? "vs_" : "ps_";
      if (!profile.text.starts_with(prefix)) {
        throw ReadError{profile.line, "'" + state.name + "' needs a " + std::string(prefix) +
                                          " profile, not '" + std::string(profile.text) + "'"};
      }
      state.profile = profile.text;
      state.entryPoint = expectIdentifier("a function name").text;
      expect("(");
      if (!accept(")")) {
        throw ReadError{name.line, "arguments to a compiled function are not supported"};
      }
    } else if (isShader) {
      unexpected("compile");
    } else if (accept("<")) {
      state.value = HlslStateValue::parameter;
      const Token& reference = expectIdentifier("a parameter name");
      state.parameter = reference.text;
      expect(">");
      checkReference(*info, state, effect);
    } else if (info->target == HlslStateTarget::texture) {
      unexpected("'<' and a texture parameter");
    } else {
      constant(*info, state);
    }
    expect(";");
    return state;
  }

  // A texture state needs a texture parameter and any other state a numeric scalar, so a float
  // will do but a float4 will not.
  static void checkReference(const HlslStateInfo& info, const HlslState& state,
                             const HlslEffect& effect) {
    for (const HlslParameter& parameter : effect.parameters) {
      if (parameter.name != state.parameter) {
        continue;
      }
      const bool isTexture = parameter.kind == HlslParameterKind::texture ||
                             parameter.kind == HlslParameterKind::texture2D;
      const bool isScalar = parameter.kind == HlslParameterKind::numeric &&
                            parameter.numeric.shape == HlslShape::scalar;
      if (info.target == HlslStateTarget::texture ? !isTexture : !isScalar) {
        throw ReadError{state.line,
                        "'" + state.name + "' cannot take parameter '" + parameter.name + "'"};
      }
      return;
    }
    throw ReadError{state.line, "no parameter '" + state.parameter + "'"};
  }

  // A word is looked up among the values of this state; a number is kept as its 32 bits, whether
  // float or integer.
  void constant(const HlslStateInfo& info, HlslState& state) {
    const bool negative = accept("-");
    const Token& token = next();
    if (token.kind == TokenKind::identifier && !negative) {
      const auto value = hlslStateValue(info, token.text);
      if (!value) {
        throw ReadError{token.line,
                        "'" + std::string(token.text) + "' is no value of '" + state.name + "'"};
      }
      state.constant = *value;
      // Records that the value was spelled true or false; a number leaves the flag alone.
      state.booleanConstant = isTruthWord(token.text);
      return;
    }
    if (token.kind != TokenKind::number) {
      throw ReadError{token.line, "expected a value for '" + state.name + "', found '" +
                                      std::string(token.text) + "'"};
    }
    // 0x1E contains an E yet is an integer, hence the prefix tests. 0.5 and 1e3 are floats, while
    // 2 is stored as the integer 2, not as the bits of 2.0f.
    const bool isFloat = token.text.find_first_of(".eE") != std::string_view::npos &&
                         !token.text.starts_with("0x") && !token.text.starts_with("0X");
    state.constant = isFloat ? floatBits(token, negative)
                             : static_cast<std::uint32_t>(integer(token) * (negative ? -1 : 1));
  }

  // The text with every technique and sampler_state initializer turned to spaces; line ends stay.
  std::string shaderSource() const {
    std::string source(text_);
    // Overwriting instead of removing keeps the length, so the noted offsets stay right from one
    // range to the next, and what remains keeps its line and column for a shader compiler's
    // messages.
    for (const auto& [begin, end] : blanked_) {
      for (std::size_t i = begin; i < end; ++i) {
        if (source[i] != '\n') {
          source[i] = ' ';
        }
      }
    }
    return source;
  }

  std::string_view text_;
  std::vector<Token> tokens_;
  // Index of the token to be read next; the one before it is the last consumed.
  std::size_t position_ = 0;
  std::map<std::string, std::vector<StructField>> structs_;
  std::set<std::string> functions_;
  // Offsets into text_ of the ranges to blank, the end not included.
  std::vector<std::pair<std::size_t, std::size_t>> blanked_;
};

}  // namespace

// Constructing the reader tokenizes and can already throw, so it sits inside the try as well. A
// message reads like name(12): error: and then the cause. Other exceptions, such as a failed
// allocation, pass through to the caller.
HlslEffectResult readHlslEffect(std::string_view text, std::string_view fileName) {
  try {
    return HlslEffectResult{Reader(text).read(), {}};
  } catch (const ReadError& error) {
    return HlslEffectResult{std::nullopt, std::string(fileName) + "(" + std::to_string(error.line) +
                                              "): error: " + error.message};
  }
}

// Each component takes 4 bytes whatever its scalar type, bool included: a float4x3 takes 4 * 4 * 3
// = 48.
std::uint32_t hlslNumericBytes(const HlslNumeric& type) {
  return 4 * type.rows * type.columns;
}

}  // namespace rollwisp
