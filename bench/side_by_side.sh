#!/usr/bin/env bash
# Our scene, our empty frame (clear and present only) and, when Irrlicht is installed, the peer's
# comparable scene (bench/peer_scene.cpp), measured in interleaved rounds on the same display, the
# order turning from round to round; then each program's time to its first frame, interleaved
# too. Prints every round and a table of the medians and ratios:
#   bench/side_by_side.sh [rounds] [seconds per run]
# ROLLWISP_BENCH_CPUS lists processor sets as taskset takes them, one table row each (for example
# "0-5 0,1" for 6 and 2 processors); every measured program, and the Xvfb the script starts, runs
# on that set. Without a display the script starts Xvfb with a 1920x1080 screen, so the windows
# are 960x540.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-5}
seconds=${2:-3}
build=${ROLLWISP_BENCH_BUILD:-build-bench}
cpu_sets=${ROLLWISP_BENCH_CPUS:-}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(rollwisp rollwisp_frame_rate_bench rollwisp_first_frame)
peer=""
if cmake --build "$build" --target help | grep rollwisp_peer_scene >/dev/null; then
  targets+=(rollwisp_peer_scene)
  peer="$build/bench/rollwisp_peer_scene"
else
  echo "Irrlicht is not installed (libirrlicht-dev): the peer is left out"
fi
cmake --build "$build" --target "${targets[@]}" -j "$(nproc)" >/dev/null
program="$build/src/platform/sdl/rollwisp"
frames="$build/bench/rollwisp_frame_rate_bench"
first="$build/bench/rollwisp_first_frame"

source scripts/virtual-display.sh
own_display=""
[ -z "${DISPLAY:-}" ] && own_display=1

median() {
  printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}'
}

rows=()
for cpus in ${cpu_sets:-all}; do
  pin=()
  [ "$cpus" != all ] && pin=(taskset -c "$cpus")
  if [ -n "$own_display" ]; then
    start_virtual_display
    [ "$cpus" != all ] && taskset -p -c "$cpus" "$ROLLWISP_XVFB_PID" >/dev/null
  fi
  processors=$("${pin[@]}" nproc)
  echo "== $processors processors (${cpus}), $rounds rounds of $seconds s, display $DISPLAY"
  if command -v glxinfo >/dev/null; then
    glxinfo -B | grep -m1 "OpenGL renderer" || true
  fi

  scene=() empty=() peers=() allocations=() ours_first=() peer_first=()
  kinds=(scene empty)
  [ -n "$peer" ] && kinds+=(peer)
  for round in $(seq "$rounds"); do
    line="round $round:"
    for i in "${!kinds[@]}"; do
      kind=${kinds[$(((i + round) % ${#kinds[@]}))]}
      case $kind in
      scene)
        out=$("${pin[@]}" "$frames" "$seconds" scene | grep "^scene frame")
        scene+=("$(awk '{print $3}' <<<"$out")")
        allocations+=("$(awk '{print $NF}' <<<"$out")")
        line+=" scene ${scene[-1]}"
        ;;
      empty)
        empty+=("$("${pin[@]}" "$frames" "$seconds" empty | awk '/^empty frame/ {print $3}')")
        line+=" empty ${empty[-1]}"
        ;;
      peer)
        peers+=("$("${pin[@]}" "$peer" "$seconds" 2>/dev/null | awk '/^peer frame/ {print $3}')")
        line+=" peer ${peers[-1]}"
        ;;
      esac
    done
    echo "$line fps"
  done
  for round in $(seq "$rounds"); do
    ours_first+=("$("${pin[@]}" "$first" "$program" | awk '{print $3}')")
    line="first frame $round: ours ${ours_first[-1]}"
    if [ -n "$peer" ]; then
      peer_first+=("$("${pin[@]}" "$first" "$peer" 2>/dev/null | awk '/^first frame/ {print $3}')")
      line+=" peer ${peer_first[-1]}"
    fi
    echo "$line ms"
  done

  s=$(median "${scene[@]}")
  e=$(median "${empty[@]}")
  f=$(median "${ours_first[@]}")
  a=$(median "${allocations[@]}")
  if [ -n "$peer" ]; then
    p=$(median "${peers[@]}")
    pf=$(median "${peer_first[@]}")
    rows+=("| $processors | $s | $e | $p | $(ratio "$s" "$p") | $(ratio "$s" "$e") | $f | $pf | $a |")
  else
    rows+=("| $processors | $s | $e | - | - | $(ratio "$s" "$e") | $f | - | $a |")
  fi
  [ -n "$own_display" ] && stop_virtual_display
done

echo
echo "Medians of $rounds rounds (frames per second; first frame in ms from the program's start):"
echo
echo "| processors | our scene | empty frame | peer | ours / peer | ours / empty | first frame, ours | first frame, peer | operator new per frame |"
echo "|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
