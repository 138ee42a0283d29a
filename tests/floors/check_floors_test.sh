#!/usr/bin/env bash
# The floor check against a small tree of its own, with floors low < left, right < high (the
# shell) and the backends' floors above them, platform/mid < platform/back, platform/other: the
# tree as made passes; each include planted below breaks the floors in its own way, and the check
# must fail on it, name the planted file and line and print the floors.
#
#   check_floors_test.sh CHECK_FLOORS_SH
set -euo pipefail

check=$1
fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
src=$fixture/src
floors=(low "left right" high platform/mid "platform/back platform/other")
failures=0

write() {
  mkdir -p "$(dirname "$src/$1")"
  printf '%s\n' "${@:2}" >"$src/$1"
}

make_tree() {
  rm -rf "$src"
  write low/low.hpp '#pragma once' '// #include "high/high.hpp" is only a comment'
  write left/left.hpp '#pragma once' '#include <vector>' '#include "low/low.hpp"'
  write left/left.cpp '#include "left/left.hpp"' '#include "left.hpp"' '#include <low/low.hpp>'
  write right/right.hpp '#pragma once' '#include "low/low.hpp"'
  write high/high.cpp '#include "high.hpp"' '#include "left/left.hpp"' '#include "right/right.hpp"'
  write high/high.hpp '#pragma once'
  write platform/mid/mid.hpp '#pragma once' '#include "left/left.hpp"'
  write platform/back/main.cpp '#include "back.hpp"' '#include "high/high.hpp"' \
    '#include "mid/mid.hpp"' '#include <SDL.h>'
  write platform/back/back.hpp '#pragma once' '#include "low/low.hpp"'
  write platform/other/other.hpp '#pragma once' '#include "mid/mid.hpp"'
}

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Appends the include to the file of a fresh tree and expects the check to reject it at that line
# with the reason given.
expect_rejected() {
  local file=$1 include=$2 reason=$3 output line
  make_tree
  mkdir -p "$(dirname "$src/$file")"
  printf '%s\n' "$include" >>"$src/$file"
  line=$(wc -l <"$src/$file")
  if output=$(bash "$check" "$src" "${floors[@]}" 2>&1); then
    fail "$file accepted with $include"
    return
  fi
  grep -qF "$src/$file:$line: " <<<"$output" || fail "$file:$line not named for $include: $output"
  grep -qF "$reason" <<<"$output" || fail "no \"$reason\" for $include in $file: $output"
  grep -qF "Floors, bottom up" <<<"$output" || fail "no floors printed for $include in $file"
}

make_tree
if ! output=$(bash "$check" "$src" "${floors[@]}" 2>&1); then
  fail "the tree as made was rejected: $output"
fi
grep -qF "14 includes in 10 files all point down" <<<"$output" || fail "wrong count: $output"

expect_rejected low/low.hpp '#include "left/left.hpp"' "a floor above it"
expect_rejected left/left.hpp '#include "high/high.hpp"' "a floor above it"
expect_rejected low/low.hpp '  #  include "high/high.hpp"' "a floor above it"
expect_rejected low/low.hpp '#include <high/high.hpp>' "a floor above it"
expect_rejected left/left.cpp '#include "right/right.hpp"' "across its floor"
expect_rejected high/high.cpp '#include "nowhere/nowhere.hpp"' "on no floor below it"
expect_rejected high/high.cpp '#include "back/back.hpp"' "a floor above it"
expect_rejected platform/mid/mid.hpp '#include "back/back.hpp"' "a floor above it"
expect_rejected platform/back/main.cpp '#include "other/other.hpp"' "across its floor"
expect_rejected platform/back/back.hpp '#include "high/high.hpp"' "only the main.cpp of a backend"
expect_rejected platform/mid/mid.hpp '#include <high/high.hpp>' "only the main.cpp of a backend"
expect_rejected stray/stray.hpp '#pragma once' "stands on no floor"
expect_rejected platform/stray/stray.hpp '#pragma once' "stands on no floor"

if ((failures > 0)); then
  echo "$failures of the floor check's cases failed"
  exit 1
fi
echo "the floor check passed its tree and rejected each planted include"
