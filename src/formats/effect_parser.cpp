/*
 * Turns effect text into an EffectSource in a single forward pass of recursive descent, without a
 * separate token list. A cursor and a line counter, shared by all the reading methods, move
 * together: the top-level loop reads a keyword and hands over to the reader for that kind of
 * block, which leaves the cursor just past its closing brace. Passes resolve shader names to
 * indices as they are read, so a vertex or fragment block has to stand above the technique that
 * names it. The first mistake throws and ends the parse, and parseEffect turns it into the error
 * string.
 */
#include "formats/effect_parser.hpp"

#include <cctype>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace rollwisp {

namespace {

// Thrown from any depth of the parser and caught in parseEffect, so the reading methods need no
// error returns; message leaves out the file name, which is added there.
struct ParseError {
  int line;
  std::string message;
};

// Good for one parse: the cursor, line and program count are never reset. It holds only a view, so
// the text must outlive it, while the result owns copies of its strings.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  EffectSource parse() {
    EffectSource effect;
    bool haveShared = false;
    // Names seen so far, each looked up once: a scan of every block for every block, pass and
    // technique took seconds on a file of many small blocks.
    BlockIndex vertexIndex;
    // Separate from vertexIndex, so a vertex and a fragment block may share a name.
    BlockIndex fragmentIndex;
    std::unordered_set<std::string> techniqueNames;
    skipSpace();
    while (position_ < text_.size()) {
      // Taken before the keyword and name are read, so a duplicate or unknown block is reported
      // where it begins.
      const int line = line_;
      const std::string keyword = identifier("a block keyword");
      if (keyword == "shared") {
        if (haveShared) {
          throw ParseError{line, "a second shared block"};
        }
        haveShared = true;
        effect.shared = codeBlock("shared");
      } else if (keyword == "vertex" || keyword == "fragment") {
        auto& blocks = keyword == "vertex" ? effect.vertexBlocks : effect.fragmentBlocks;
        BlockIndex& index = keyword == "vertex" ? vertexIndex : fragmentIndex;
        std::string name = identifier("a shader name");
        // The size before push_back is the position the new block will take. Passes keep that
        // index rather than a pointer, which a growing vector would invalidate.
        if (!index.emplace(name, blocks.size()).second) {
          throw ParseError{line, keyword + " block '" + name + "' defined twice"};
        }
        blocks.push_back(codeBlock(std::move(name)));
      } else if (keyword == "technique") {
        effect.techniques.push_back(technique(vertexIndex, fragmentIndex, techniqueNames));
      } else {
        throw ParseError{line, "unknown block '" + keyword + "'"};
      }
      skipSpace();
    }
    if (effect.techniques.empty()) {
      throw ParseError{line_, "the effect has no technique"};
    }
    // Has to follow the loop, because a shared block may come after the techniques. The indices it
    // uses are valid by then, as pass() refuses a pass that lacks either stage.
    checkStageSizes(effect);
    return effect;
  }

 private:
  // A block's index by its name.
  using BlockIndex = std::unordered_map<std::string, std::size_t>;

  // Once the shared code is known, wherever it stands in the file.
  static void checkStageSizes(const EffectSource& effect) {
    // Only blocks that a pass uses are measured. The limit itself is allowed: with 10000 bytes of
    // shared code, a block of 6384 bytes makes 16384 and passes, one of 6385 is refused.
    const auto check = [&effect](const ShaderBlock& block, const char* kind) {
      const std::size_t bytes = effect.shared.code.size() + block.code.size();
      if (bytes > maxEffectStageBytes) {
        throw ParseError{block.line, std::string(kind) + " block '" + block.name +
                                         "' with the shared code is " + std::to_string(bytes) +
                                         " bytes, more than the " +
                                         std::to_string(maxEffectStageBytes) + " a stage may have"};
      }
    };
    for (const TechniqueSource& technique : effect.techniques) {
      for (const PassSource& pass : technique.passes) {
        check(effect.vertexBlocks[pass.vertex], "vertex");
        check(effect.fragmentBlocks[pass.fragment], "fragment");
      }
    }
  }

  // The '\0' at the end of the text matches no name character or expected symbol, so callers stop
  // there without a bounds check of their own.
  char peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }

  // Every move of the cursor goes through here, or line_ would drift from position_. The caller
  // must make sure that a character is left.
  void advance() {
    if (text_[position_] == '\n') {
      ++line_;
    }
    ++position_;
  }

  // Skips one comment at the current position; false when there is none.
  bool skipComment() {
    if (text_.substr(position_, 2) == "//") {
      while (position_ < text_.size() && text_[position_] != '\n') {
        advance();
      }
      return true;
    }
    if (text_.substr(position_, 2) == "/*") {
      const int line = line_;
      advance();
      advance();
      while (text_.substr(position_, 2) != "*/") {
        if (position_ >= text_.size()) {
          throw ParseError{line, "unterminated comment"};
        }
        advance();
      }
      advance();
      advance();
      return true;
    }
    return false;
  }

  void skipSpace() {
    while (position_ < text_.size()) {
      if (std::isspace(static_cast<unsigned char>(text_[position_]))) {
        advance();
      } else if (!skipComment()) {
        return;
      }
    }
  }

  // Skips space and comments first, then takes letters, digits and underscores; a leading digit is
  // accepted. On failure line_ is the line of the character that did not fit.
  std::string identifier(const char* what) {
    skipSpace();
    const std::size_t start = position_;
    while (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_') {
      advance();
    }
    if (start == position_) {
      throw ParseError{line_, std::string("expected ") + what};
    }
    return std::string(text_.substr(start, position_ - start));
  }

  // A parameter's name: identifiers joined by dots ("material.shininess").
  std::string dottedName() {
    std::string name = identifier("a parameter name");
    // No space is skipped before the dot, but identifier skips it after: "material. shininess"
    // reads as "material.shininess", while "material .shininess" ends the name at "material" and
    // the caller's expect(';') then fails.
    while (peek() == '.') {
      advance();
      // Appended in two steps: GCC 12 takes '"." + std::string' for an overlapping copy at -O3.
      name += '.';
      name += identifier("a member name after '.'");
    }
    return name;
  }

  void expect(char symbol) {
    skipSpace();
    if (peek() != symbol) {
      throw ParseError{line_, std::string("expected '") + symbol + "'"};
    }
    advance();
  }

  // The raw text between a '{' and its matching '}', braces in comments ignored.
  ShaderBlock codeBlock(std::string name) {
    expect('{');
    const int openLine = line_;
    ShaderBlock block{std::move(name), {}, line_};
    const std::size_t start = position_;
    int depth = 1;
    while (true) {
      if (position_ >= text_.size()) {
        throw ParseError{openLine, "block '" + block.name + "' is not closed"};
      }
      // Comments are stepped over only for the brace count; their text stays in the block's code.
      if (skipComment()) {
        continue;
      }
      const char c = text_[position_];
      if (c == '{') {
        ++depth;
      } else if (c == '}' && --depth == 0) {
        break;
      }
      advance();
    }
    block.code = std::string(text_.substr(start, position_ - start));
    advance();
    return block;
  }

  TechniqueSource technique(const BlockIndex& vertexIndex, const BlockIndex& fragmentIndex,
                            std::unordered_set<std::string>& names) {
    TechniqueSource result{identifier("a technique name"), {}};
    if (!names.insert(result.name).second) {
      throw ParseError{line_, "technique '" + result.name + "' defined twice"};
    }
    expect('{');
    while (true) {
      skipSpace();
      if (peek() == '}') {
        advance();
        break;
      }
      const std::string keyword = identifier("'pass' or '}'");
      if (keyword != "pass") {
        throw ParseError{line_, "expected 'pass', found '" + keyword + "'"};
      }
      result.passes.push_back(pass(vertexIndex, fragmentIndex));
    }
    return result;
  }

  // Reads settings in any order until '}', a repeated one replacing the earlier value, and checks
  // what must be present only once the pass is complete.
  PassSource pass(const BlockIndex& vertexIndex, const BlockIndex& fragmentIndex) {
    PassSource result;
    result.name = identifier("a pass name");
    const int passLine = line_;
    bool haveVertex = false;
    bool haveFragment = false;
    expect('{');
    while (true) {
      skipSpace();
      if (peek() == '}') {
        advance();
        break;
      }
      const int line = line_;
      const std::string key = identifier("a pass setting");
      expect('=');
      // The key decides how the value is read: only switchParameter may contain dots.
      const std::string value = key == "switchParameter" ? dottedName() : identifier("a value");
      expect(';');
      if (key == "switch") {
        result.switchName = value;
      } else if (key == "switchParameter") {
        result.switchParameter = value;
      } else if (key == "vertex" || key == "fragment") {
        const BlockIndex& blocks = key == "vertex" ? vertexIndex : fragmentIndex;
        const auto found = blocks.find(value);
        if (found == blocks.end()) {
          throw ParseError{line, "no " + key + " block named '" + value + "'"};
        }
        (key == "vertex" ? result.vertex : result.fragment) = found->second;
        (key == "vertex" ? haveVertex : haveFragment) = true;
      } else {
        setState(result.states, key, value, line);
      }
    }
    if (!haveVertex || !haveFragment) {
      throw ParseError{passLine, "pass '" + result.name + "' needs a vertex and a fragment block"};
    }
    // An identifier is never empty, so an empty string here means that the setting was not given.
    if (result.switchName.empty() != result.switchParameter.empty()) {
      throw ParseError{passLine,
                       "pass '" + result.name + "' needs both a switch and its switchParameter"};
    }
    // The count runs over all techniques of the effect. Seven passes with a switch and two without
    // make 16 and are accepted; one more pass of either kind is refused.
    programs_ += result.switchName.empty() ? 1 : 2;
    if (programs_ > maxEffectPrograms) {
      throw ParseError{passLine, "pass '" + result.name + "' makes more than " +
                                     std::to_string(maxEffectPrograms) +
                                     " programs to compile (a pass with a switch is two)"};
    }
    return result;
  }

  static bool boolean(const std::string& value, int line) {
    if (value == "true") {
      return true;
    }
    if (value == "false") {
      return false;
    }
    throw ParseError{line, "expected true or false, found '" + value + "'"};
  }

  // The value a setting's name stands for in table.
  template <typename Value, std::size_t count>
  static Value named(const std::pair<const char*, Value> (&table)[count], const std::string& name,
                     int line, const char* kind) {
    // Names must match exactly, including case: "lessEqual" is found, "lessequal" throws.
    for (const auto& [candidate, value] : table) {
      if (name == candidate) {
        return value;
      }
    }
    throw ParseError{line, "unknown " + std::string(kind) + " '" + name + "'"};
  }

  // Receives every key that pass() does not handle itself, so an unknown setting is refused here.
  static void setState(PassStates& states, const std::string& key, const std::string& value,
                       int line) {
    static const std::pair<const char*, DepthFunc> depthFuncs[] = {
        {"never", DepthFunc::never},
        {"less", DepthFunc::less},
        {"equal", DepthFunc::equal},
        {"lessEqual", DepthFunc::lessEqual},
        {"greater", DepthFunc::greater},
        {"notEqual", DepthFunc::notEqual},
        {"greaterEqual", DepthFunc::greaterEqual},
        {"always", DepthFunc::always}};
    static const std::pair<const char*, CullMode> cullModes[] = {
        {"none", CullMode::none},
        {"clockwise", CullMode::clockwise},
        {"counterClockwise", CullMode::counterClockwise}};
    if (key == "depthFunc") {
      states.depthFunc = named(depthFuncs, value, line, "depth function");
      return;
    }
    if (key == "cull") {
      states.cull = named(cullModes, value, line, "cull mode");
      return;
    }
    if (key == "depthWrite") {
      states.depthWrite = boolean(value, line);
      return;
    }
    if (key == "blend") {
      states.blend = boolean(value, line);
      return;
    }
    throw ParseError{line, "unknown pass setting '" + key + "'"};
  }

  std::string_view text_;
  std::size_t position_ = 0;
  int line_ = 1;
  // Programs the passes so far ask for.
  std::size_t programs_ = 0;
};

}  // namespace

// The effect is assigned only after parse() returns, so a failed parse leaves it empty rather than
// half filled. Other exceptions, such as a failed allocation, pass through to the caller.
EffectParseResult parseEffect(std::string_view text, std::string_view fileName) {
  EffectParseResult result;
  try {
    result.effect = Parser(text).parse();
  } catch (const ParseError& error) {
    result.error =
        std::string(fileName) + "(" + std::to_string(error.line) + "): error: " + error.message;
  }
  return result;
}

}  // namespace rollwisp
