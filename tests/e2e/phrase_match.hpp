#pragma once
// Whether text read back by text recognition holds a phrase. The recogniser misreads a letter of
// this font here and there ("lett" for "left", "fonvards" for "forwards"), more or less often from
// one version to the next, while a wrong text differs in whole words ("enabled" for "disabled").

#include <string>

namespace rollwisp::e2e {

// True when some stretch of text matches the phrase, both taken without spaces, line breaks and
// case, with at most one character wrong, missing or extra for every eight of the phrase (a
// phrase under eight characters must be there exactly).
bool holdsPhrase(const std::string& text, const std::string& phrase);

// The characters the phrase may differ by.
int phraseTolerance(const std::string& phrase);

}  // namespace rollwisp::e2e
