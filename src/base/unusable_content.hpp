#pragma once
// Says on standard error which content file could not be used and why, with the folder a relative
// path was taken from: the error box names only the file, and a program started from the wrong
// folder looks for its content in the wrong place. The graphics backends say it of a file they
// cannot read; the content loader of one it read but cannot use.

#include <string_view>

namespace rollwisp {

// Writes one line: "Content/Models/ball.x (in /home/u): No such file or directory".
void reportUnusableContent(const char* path, std::string_view cause);

}  // namespace rollwisp
