#!/usr/bin/env bash
# The template backend runs the whole program: from the repository root, with standard input at
# its end, it starts, loads the content, shows its window, closes it and quits with 0 and
# nothing on standard error; from a folder without Content/ it quits with 1 and names what it
# could not load.
#
#   check_null_desktop.sh PROGRAM REPOSITORY_ROOT
set -euo pipefail

program=$1
root=$2
failures=0
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

status=0
errors=$(cd "$root" && "$program" </dev/null 2>&1 >/dev/null) || status=$?
[ "$status" -eq 0 ] || fail "from the repository root it quit with $status: $errors"
[ -z "$errors" ] || fail "from the repository root it wrote: $errors"

status=0
errors=$(cd "$empty" && "$program" </dev/null 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "without Content/ it quit with $status"
grep -qF "Application initialization failed!" <<<"$errors" ||
  fail "without Content/ it did not say so: $errors"
grep -qF "ball_decal_map.dds" <<<"$errors" ||
  fail "without Content/ it did not name the first file: $errors"

if ((failures > 0)); then
  exit 1
fi
echo "the null desktop ran the program and quit, and named the content it could not load"
