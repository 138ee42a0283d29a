// The effect parser on the costliest texts within the effect file's size limit: how long parsing
// or refusing each takes. Each text is made once, before it is timed.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "formats/effect_parser.hpp"
#include "formats/file_bytes.hpp"
#include "made_once.hpp"

namespace rollwisp {
namespace {

constexpr std::size_t limit = maxEffectFileBytes - 1;

// Three characters of a name for the given number, each a letter or digit.
std::string nameOf(std::size_t n) {
  static constexpr char symbols[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr std::size_t base = sizeof(symbols) - 1;
  std::string name(3, 'a');
  for (char& c : name) {
    c = symbols[n % base];
    n /= base;
  }
  return name;
}

// Repeats the piece made for 0, 1, 2, ... while the text stays within the limit.
template <typename Piece>
std::string filled(std::string text, Piece piece, const std::string& tail = "") {
  for (std::size_t n = 0;; ++n) {
    const std::string next = piece(n);
    if (text.size() + next.size() + tail.size() > limit) {
      break;
    }
    text += next;
  }
  return text + tail;
}

// Empty vertex blocks of different names, and no technique: 5.2 s to refuse while each block's
// name was compared with every earlier one.
std::string manyEmptyBlocks() {
  return filled("", [](std::size_t n) { return "vertex " + nameOf(n) + "{}"; });
}

// Techniques without passes, each name new.
std::string manyEmptyTechniques() {
  return filled("", [](std::size_t n) { return "technique " + nameOf(n) + "{}"; });
}

// Passes that each look up a vertex and a fragment block among many; refused once they would
// make more programs than the driver may be asked to compile.
std::string manyPassesAmongManyBlocks() {
  std::string text;
  for (std::size_t n = 0; n < 20'000; ++n) {
    text += "vertex v" + nameOf(n) + "{}fragment f" + nameOf(n) + "{}";
  }
  text += "technique T{";
  return filled(
      text,
      [](std::size_t n) {
        const std::string block = nameOf(n % 20'000);
        return "pass p{vertex=v" + block + ";fragment=f" + block + ";}";
      },
      "}");
}

// One block of nested braces and comments, the characters the block scan looks at most; no pass
// uses it, so it is not too large to compile.
std::string oneBlockOfBracesAndComments() {
  const std::string head = "vertex big{";
  const std::string tail = "}vertex v{}fragment f{}technique T{pass p{vertex=v;fragment=f;}}";
  std::string inner;
  const std::size_t room = limit - head.size() - tail.size();
  while (inner.size() + 12 <= room) {
    inner += "{/*}*/}//}\n";
  }
  return head + inner + tail;
}

// Dotted names as long as the file allows.
std::string oneLongSwitchParameter() {
  const std::string head =
      "vertex v{}fragment f{}technique T{pass p{vertex=v;fragment=f;"
      "switch=S;switchParameter=a";
  const std::string tail = ";}}";
  std::string text = head;
  while (text.size() + 2 + tail.size() <= limit) {
    text += ".a";
  }
  return text + tail;
}

void parse(benchmark::State& state, const std::string& text, bool parses) {
  EffectParseResult result;
  for (auto _ : state) {
    result = parseEffect(text, "bench.fx");
    benchmark::DoNotOptimize(result);
  }
  if (result.effect.has_value() != parses) {
    state.SkipWithError(parses ? ("refused: " + result.error.substr(0, 200)).c_str()
                               : "parsed, though it should be refused");
  }
  state.counters["file MB"] = static_cast<double>(text.size()) / 1e6;
}

struct Text {
  const char* name;
  std::string (*make)();
  bool parses;
};

const Text texts[] = {
    {"manyEmptyBlocks", manyEmptyBlocks, false},
    {"manyEmptyTechniques", manyEmptyTechniques, true},
    {"manyPassesAmongManyBlocks", manyPassesAmongManyBlocks, false},
    {"oneBlockOfBracesAndComments", oneBlockOfBracesAndComments, true},
    {"oneLongSwitchParameter", oneLongSwitchParameter, true},
};

[[maybe_unused]] const bool registered = [] {
  for (const Text& entry : texts) {
    registerMadeOnce(entry.name, entry.make,
                     [&entry](benchmark::State& state, const std::string& text) {
                       parse(state, text, entry.parses);
                     });
  }
  return true;
}();

}  // namespace
}  // namespace rollwisp
