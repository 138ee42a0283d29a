#include "phrase_match.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace rollwisp::e2e {

namespace {

std::string folded(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!std::isspace(byte)) {
      out.push_back(static_cast<char>(std::tolower(byte)));
    }
  }
  return out;
}

}  // namespace

int phraseTolerance(const std::string& phrase) {
  return static_cast<int>(folded(phrase).size() / 8);
}

bool holdsPhrase(const std::string& text, const std::string& phrase) {
  const std::string t = folded(text);
  const std::string p = folded(phrase);
  // Edit distance of the phrase to the best stretch of text ending at each character: a stretch
  // may begin anywhere, so the first row costs nothing.
  std::vector<int> previous(t.size() + 1, 0);
  std::vector<int> current(t.size() + 1);
  for (std::size_t i = 1; i <= p.size(); ++i) {
    current[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= t.size(); ++j) {
      current[j] = std::min(
          {previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (p[i - 1] == t[j - 1] ? 0 : 1)});
    }
    std::swap(previous, current);
  }
  return *std::min_element(previous.begin(), previous.end()) <= phraseTolerance(phrase);
}

}  // namespace rollwisp::e2e
