#!/usr/bin/env bash
# The desktop entry's Exec= and Path= as a launcher reads them: for folders whose names hold what
# the Desktop Entry format quotes or escapes (a space, letters beyond ASCII, quotes, $, `, \, ;,
# ~, #, a leading space), an entry written by cmake/desktop_entry.cmake for a program in that
# folder passes desktop-file-validate and, started with gio launch, runs that very program in
# that folder. A folder with a % or a tab is refused with a message instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in gio desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
names=("with space" "für Spiele" "it's" 'say "so"' 'cost $HOME' 'run `id`' 'back\slash'
       "a;b" "~tilde" "(paren) #hash" " leading space")
refused=("100%" $'tab\there')
for i in "${!names[@]}"; do
  folder="$scratch/$i/${names[$i]}"
  mkdir -p "$folder"
  report="$scratch/$i/report"
  program="$folder/rollwisp"
  # The program says how it was started and where.
  printf '#!/bin/sh\nprintf "%%s\\n%%s\\n" "$0" "$PWD" > "%s"\n' "$report" >"$program"
  chmod +x "$program"
  entry="$scratch/$i/rollwisp.desktop"
  cmake -DPROGRAM="$program" -DFOLDER="$folder" -DENTRY="$entry" -P "$here/write_entry.cmake"
  label="'${names[$i]}'"
  hints=$(desktop-file-validate "$entry" 2>&1) || true
  if [ -n "$hints" ]; then
    echo "FAIL $label: desktop-file-validate: $hints"
    failed=1
    continue
  fi
  if ! gio launch "$entry" 2>"$scratch/$i/launch.txt"; then
    echo "FAIL $label: gio launch: $(cat "$scratch/$i/launch.txt")"
    failed=1
    continue
  fi
  # gio returns once the program is spawned; its report follows.
  for _ in $(seq 1 300); do
    [ -s "$report" ] && break
    sleep 0.1
  done
  expected=$(printf '%s\n%s' "$program" "$folder")
  if [ "$(cat "$report" 2>/dev/null)" != "$expected" ]; then
    echo "FAIL $label: $(grep '^Exec=' "$entry") started: $(cat "$report" 2>/dev/null || echo nothing)"
    failed=1
    continue
  fi
  echo "ok $label: $(grep '^Exec=' "$entry")"
done
for i in "${!refused[@]}"; do
  folder="$scratch/refused$i/${refused[$i]}"
  mkdir -p "$folder"
  label=$(printf '%q' "${refused[$i]}")
  if cmake -DPROGRAM="$folder/rollwisp" -DFOLDER="$folder" -DENTRY="$scratch/refused$i/entry" \
    -P "$here/write_entry.cmake" >"$scratch/refused$i/out.txt" 2>&1; then
    echo "FAIL $label: an entry was written"
    failed=1
  elif ! grep -q "A desktop entry cannot" "$scratch/refused$i/out.txt"; then
    echo "FAIL $label: refused without saying why: $(cat "$scratch/refused$i/out.txt")"
    failed=1
  else
    echo "ok $label: refused"
  fi
done
exit "$failed"
