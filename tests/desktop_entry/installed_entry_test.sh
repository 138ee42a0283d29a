#!/usr/bin/env bash
# The program installed under a prefix that holds a space and letters beyond ASCII, started as a
# desktop starts it: its desktop entry passes desktop-file-validate, and gio launch runs the
# installed program in its data folder, where it shows its window and ends on Escape. Needs
# DISPLAY (scripts/test.sh starts a virtual display).
# Usage: installed_entry_test.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in gio desktop-file-validate xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no DISPLAY"; exit 77; }

scratch=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

prefix="$scratch/Spiele für alle/mein Präfix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.txt" 2>&1 ||
  fail "the install failed: $(cat "$scratch/install.txt")"
entry="$prefix/share/applications/rollwisp.desktop"
grep '^Exec=\|^Path=' "$entry"
hints=$(desktop-file-validate "$entry" 2>&1) || true
[ -z "$hints" ] || fail "desktop-file-validate: $hints"

gio launch "$entry" 2>"$scratch/launch.txt" || fail "gio launch: $(cat "$scratch/launch.txt")"
window=""
for _ in $(seq 1 600); do
  window=$(xdotool search --onlyvisible --name '^Rollwisp$' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no Rollwisp window appeared"
pid=$(xdotool getwindowpid "$window")
program=$(readlink "/proc/$pid/exe")
folder=$(readlink "/proc/$pid/cwd")
[ "$program" = "$prefix/lib/games/rollwisp/rollwisp" ] || fail "the window is of $program"
[ "$folder" = "$prefix/share/games/rollwisp" ] || fail "the program runs in $folder"
echo "started $program in $folder"

# Escape, again while a slow frame misses it, until the program has gone.
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  xdotool windowfocus "$window" key Escape 2>/dev/null || true
  sleep 0.3
done
if kill -0 "$pid" 2>/dev/null; then
  fail "the program did not end on Escape"
fi
pid=""
echo "ended on Escape"
