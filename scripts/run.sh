#!/usr/bin/env bash
# Builds Rollwisp (Release) into build/ and runs it from the repository root, where Content/ is,
# on the desktop it is started from: a Wayland compositor (WAYLAND_DISPLAY names a socket that
# is there) or an X server that answers. Without either it says so, starts a virtual display,
# drives the ball for a few seconds with scripted key presses, saves screenshots under
# screenshots/, presses Escape and exits with the program's exit code.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DROLLWISP_TESTS=OFF
cmake --build build -j "$(nproc)" --target rollwisp rollwisp_window_shot
program=build/src/platform/sdl/rollwisp

# A Wayland socket is a name under XDG_RUNTIME_DIR, or a path of its own.
wayland_socket=""
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  case "$WAYLAND_DISPLAY" in
    /*) wayland_socket=$WAYLAND_DISPLAY ;;
    *) [ -n "${XDG_RUNTIME_DIR:-}" ] && wayland_socket="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ;;
  esac
fi
if [ -n "$wayland_socket" ] && [ -S "$wayland_socket" ]; then
  exec "$program"
fi
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  exec "$program"
fi

echo "No display answers (WAYLAND_DISPLAY=${WAYLAND_DISPLAY:-unset}, DISPLAY=${DISPLAY:-unset}):"
echo "starting a virtual one and driving the ball with scripted key presses."
# The virtual display is an X one; the program must not look for the compositor that is not there.
unset WAYLAND_DISPLAY
source scripts/virtual-display.sh
start_virtual_display
trap stop_virtual_display EXIT

"$program" &
pid=$!

if ! window=$(find_program_window "$pid" 600); then
  echo "The Rollwisp window did not appear." >&2
  set +e
  wait "$pid"
  exit $?
fi

mkdir -p screenshots
shot=0
screenshot() {
  shot=$((shot + 1))
  local file
  file="screenshots/$(printf '%02d' "$shot")_$1.png"
  build/tools/rollwisp_window_shot "$window" "$file"
  echo "Saved $(pwd)/$file"
}
# Keys are held long enough for a frame rendered in software to see them.
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
  sleep 0.4
}

sleep 2
screenshot start
hold w 2
screenshot driving
xdotool keydown w
hold d 1.2
xdotool keyup w
sleep 1
screenshot turned
hold h 0.4
sleep 0.5
screenshot help
hold h 0.4
hold space 0.4
xdotool keydown w
sleep 1.5
xdotool keyup w
screenshot spring_disabled
hold t 0.4
sleep 0.5
screenshot textures_off

# Escape again while a slow frame may have missed the press; give up after a minute.
for _ in $(seq 1 60); do
  kill -0 "$pid" 2>/dev/null || break
  hold Escape 0.4
  sleep 0.6
done
if kill -0 "$pid" 2>/dev/null; then
  echo "Rollwisp did not end after Escape; stopping it." >&2
  kill "$pid"
fi
set +e
wait "$pid"
code=$?
echo "Rollwisp exited with code $code."
exit "$code"
