#!/usr/bin/env bash
# Builds the Windows program with mingw-w64 (into build-windows/) and runs it under Wine: the Wine
# package, rollwisp-wine/, whose effect is the compiled one, since Wine's D3DX cannot compile the
# HLSL. Without a display it says so, starts a virtual one, saves a screenshot of the window as
# screenshots/wine.png once the scene shows, presses Escape and exits with the program's code.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${ROLLWISP_WINDOWS_BUILD:-build-windows}

scripts/install-deps.sh --windows
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DROLLWISP_TESTS=OFF
cmake --build "$build" -j "$(nproc)" --target rollwisp_wine_package

# A prefix of its own in the build folder; Mono and Gecko are not wanted.
export WINEPREFIX=${WINEPREFIX:-$root/$build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
cd "$build/rollwisp-wine"

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  exec wine rollwisp.exe
fi

echo "No display answers (DISPLAY=${DISPLAY:-unset}): starting a virtual one, taking a screenshot"
echo "and pressing Escape."
source "$root/scripts/virtual-display.sh"
start_virtual_display
trap 'wineserver --kill 2>/dev/null || true; stop_virtual_display' EXIT
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DROLLWISP_TESTS=OFF >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target rollwisp_window_shot >/dev/null

wine rollwisp.exe &
pid=$!
# The first start makes the prefix, which takes a while.
if ! window=$(find_program_window "$pid" 1200); then
  echo "The Rollwisp window did not appear." >&2
  set +e
  wait "$pid"
  exit $?
fi
sleep 3
mkdir -p "$root/screenshots"
"$root/build/tools/rollwisp_window_shot" "$window" "$root/screenshots/wine.png"
echo "Saved $root/screenshots/wine.png"
xdotool windowfocus "$window"
# Held, so that a frame's poll of the keyboard sees it; again while a slow frame missed it, for a
# minute at most.
for _ in $(seq 1 40); do
  kill -0 "$pid" 2>/dev/null || break
  xdotool keydown Escape
  sleep 0.4
  xdotool keyup Escape
  sleep 1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "Rollwisp did not end after Escape; stopping it." >&2
  kill "$pid"
fi
set +e
wait "$pid"
code=$?
echo "Rollwisp (under Wine) exited with code $code."
exit "$code"
