#!/usr/bin/env bash
# Smoke test of the Windows package under Wine on the X display in DISPLAY. Wine's D3DX cannot
# compile effects, so start-up runs up to the lighting effect: the window (made, never shown), the
# device, the font, the white texture and both textures exist, and the effect compiler's text is
# reported in the start-up failure box. A person reads the box, clicks OK, and the program ends
# with exit code 1. Broken or missing content gets its own message the same way.
#
# Usage: smoke_test.sh PACKAGE_DIR MESSAGE_BOX_READER_EXE
# Needs WINEPREFIX of an initialised prefix; screenshots go beside the package.
set -euo pipefail

package=$(realpath "$1")
reader=$(realpath "$2")
screens="$(dirname "$package")/wine-smoke"
mkdir -p "$screens"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

prefix='Application initialization failed!\n\n'

# check_startup_failure NAME DIR PATTERN [EXCLUDED]: runs rollwisp.exe in DIR, reads the box,
# clicks its button and checks what the box said after the fixed first line and the two line
# feeds (it must match the extended regular expression PATTERN and not EXCLUDED; line feeds in
# it are written \n) and the exit code.
check_startup_failure() {
  local name=$1 dir=$2 pattern=$3 excluded=${4:-}
  (cd "$dir" && exec timeout 240 wine rollwisp.exe) >"$work/$name.log" 2>&1 &
  local program=$!

  local report
  if ! report=$(wine "$reader" Error rollwisp.exe 120 D3D9WindowClass Rollwisp | tr -d '\r'); then
    fail "$name: no message box appeared"
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    return
  fi
  import -window root "$screens/$name.png" || true

  local text button main
  text=$(sed -n 's/^text: //p' <<<"$report")
  button=$(sed -n 's/^button: //p' <<<"$report")
  main=$(sed -n 's/^main window: //p' <<<"$report")
  echo "$name: box says: $text"

  if [[ $text != "$prefix"* ]]; then
    fail "$name: the box text does not start with the start-up failure line: $text"
  elif ! grep -Eq -- "$pattern" <<<"${text#"$prefix"}"; then
    fail "$name: the box text does not match /$pattern/: $text"
  elif [ -n "$excluded" ] && grep -Eq -- "$excluded" <<<"${text#"$prefix"}"; then
    fail "$name: the box text matches /$excluded/: $text"
  fi
  [ "$main" = hidden ] || fail "$name: the main window should exist and stay hidden, it is $main"
  grep -q '^box visible: yes$' <<<"$report" || fail "$name: the box is not visible"

  # Click the button; should the click land before the box is drawn on the X screen, look at
  # the box again and click again. Should three clicks leave it standing, the screen is kept and
  # the box answered with Return, its default button, as a person whose click did nothing would.
  local attempt second
  for attempt in 1 2 3 4 5 6; do
    if [ "$attempt" -le 3 ]; then
      if [ "$attempt" -gt 1 ]; then
        button=$(wine "$reader" Error rollwisp.exe 10 D3D9WindowClass Rollwisp | tr -d '\r' |
          sed -n 's/^button: //p') || true
      fi
      echo "$name: clicking OK at ${button:-nowhere}"
      # shellcheck disable=SC2086  # the button line is "X Y"
      [ -z "$button" ] || xdotool mousemove $button click 1
    else
      [ "$attempt" -gt 4 ] || import -window root "$screens/$name-after-clicks.png" || true
      echo "$name: the box still stands after $((attempt - 1)) click(s); pressing Return"
      xdotool key Return
    fi
    for second in $(seq 1 40); do
      kill -0 "$program" 2>/dev/null || break 2
      sleep 0.25
    done
  done
  local code=0
  wait "$program" || code=$?
  [ "$code" -eq 1 ] || fail "$name: exit code $code, expected 1 (log: $(cat "$work/$name.log"))"
}

# A copy of the package to break.
copy_package() {
  rm -rf "${work:?}/$1"
  cp -r "$package" "$work/$1"
  echo "$work/$1"
}

# The package as built: everything before the effect loads, and the compiler's own text shows
# rather than one of the fixed failure messages.
check_startup_failure effect_compiler "$package" '[Ee]rror' '^Failed to '

dir=$(copy_package missing_floor_texture)
rm "$dir/Content/Textures/floor_decal_map.dds"
check_startup_failure missing_floor_texture "$dir" '^Failed to load texture: floor_decal_map\.dds\.$'

dir=$(copy_package truncated_ball_texture)
head -c 200 "$package/Content/Textures/ball_decal_map.dds" >"$dir/Content/Textures/ball_decal_map.dds"
check_startup_failure truncated_ball_texture "$dir" '^Failed to load texture: ball_decal_map\.dds\.$'

if [ "$failures" -ne 0 ]; then
  echo "wine smoke test: $failures failure(s); screenshots in $screens" >&2
  exit 1
fi
echo "wine smoke test: passed"
