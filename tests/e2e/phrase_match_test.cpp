#include "phrase_match.hpp"

#include <gtest/gtest.h>

namespace rollwisp::e2e {
namespace {

TEST(PhraseMatchTest, MisreadLettersWithinTheToleranceStillMatch) {
  struct Case {
    const char* text;
    const char* phrase;
    bool holds;
  };
  const Case cases[] = {
      // Readings seen from tesseract 5.3 and 5.5 of the right pixels.
      {"Press G te shew and hide the camera's lag graph", "to show and hide the camera's lag graph",
       true},
      {"Press W or UP to roll the ball fonvards", "to roll the ball forwards", true},
      {"Press A or LEFT to turn the Ball to the lett", "to turn the ball to the left", true},
      {"Multisampte anti-aliasing: 1x", "Multisample anti-aliasing", true},
      // Split or joined words and line breaks do not count.
      {"Press Wor UP\nto roll", "W or UP to roll", true},
      {"  Spring\nenabled ", "Spring enabled", true},
      // A wrong text differs by more than the tolerance.
      {"Camera\n  Spring disabled\n", "Spring enabled", false},
      {"Camera\n  Spring enabled\n", "Spring disabled", false},
      {"Press G to show and hide the camera's lag graph", "to show and hide the help text", false},
      // Short phrases and numbers are read exactly.
      {"lag 0-40 units, 5s", "lag 0", true},
      {"lag 8-40 units, 5s", "lag 0", false},
      {"lag 0-40 units, 5s", "units, 5", true},
      {"lag 0-40 units, 3s", "units, 5", false},
      {"", "Spring enabled", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(holdsPhrase(c.text, c.phrase), c.holds) << '"' << c.text << "\" / " << c.phrase;
  }
}

TEST(PhraseMatchTest, ToleranceIsOneCharacterInEightWithoutSpaces) {
  EXPECT_EQ(phraseTolerance("lag 0"), 0);
  EXPECT_EQ(phraseTolerance("Spring enabled"), 1);
  EXPECT_EQ(phraseTolerance("to show and hide the camera's lag graph"), 4);
  // Exactly at the tolerance matches; one more does not.
  EXPECT_TRUE(holdsPhrase("Sprlng enabled", "Spring enabled"));
  EXPECT_FALSE(holdsPhrase("Sprlng enabted", "Spring enabled"));
}

}  // namespace
}  // namespace rollwisp::e2e
