#!/usr/bin/env bash
# Our program's start-up phase by phase: builds it with ROLLWISP_STARTUP_PHASES (its own timing
# of SDL's start, the window, the context, the font, each content file, the shader compiles and
# the first present), starts it in rounds with the peer (bench/peer_scene.cpp, when Irrlicht is
# installed) in between, and prints the median of each phase and of the time from start to the
# first frame shown, seen from outside (bench/first_frame.cpp), at 960x540:
#   bench/start_up.sh [rounds]
# ROLLWISP_BENCH_CPUS (one processor set as taskset takes it) pins the programs and the Xvfb the
# script starts.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-7}
build=${ROLLWISP_BENCH_PHASES_BUILD:-build-bench-phases}
cpus=${ROLLWISP_BENCH_CPUS:-all}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DROLLWISP_STARTUP_PHASES=ON >/dev/null
targets=(rollwisp rollwisp_first_frame)
peer=""
if cmake --build "$build" --target help | grep rollwisp_peer_scene >/dev/null; then
  targets+=(rollwisp_peer_scene)
  peer="$build/bench/rollwisp_peer_scene"
fi
cmake --build "$build" --target "${targets[@]}" -j "$(nproc)" >/dev/null

pin=()
[ "$cpus" != all ] && pin=(taskset -c "$cpus")
source scripts/virtual-display.sh
start_virtual_display
trap stop_virtual_display EXIT
[ "$cpus" != all ] && taskset -p -c "$cpus" "$ROLLWISP_XVFB_PID" >/dev/null

reports=$(mktemp)
trap 'rm -f "$reports"; stop_virtual_display' EXIT
peer_times=()
for round in $(seq "$rounds"); do
  "${pin[@]}" "$build/bench/rollwisp_first_frame" --phases "$build/src/platform/sdl/rollwisp" |
    sed "s/^/$round /" >>"$reports"
  if [ -n "$peer" ]; then
    peer_times+=("$("${pin[@]}" "$build/bench/rollwisp_first_frame" "$peer" 2>/dev/null |
      awk '/^first frame/ {print $3}')")
  fi
done

# Phases are matched by their place in the report, which is the same in every round.
awk -v rounds="$rounds" '
  function median(list, n,    sorted, i, j, t) {
    for (i = 1; i <= n; ++i) sorted[i] = list[i]
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) {
      t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
    }
    return (n % 2) ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
  }
  $2 == "first" { first[$1] = $4; place = 0; next }
  $2 ~ /^[0-9.]+$/ {
    ++place
    name = $0
    sub(/^[0-9]+ +[0-9.]+ +[0-9.]+ /, "", name)
    names[place] = name
    begins[place, $1] = $2
    takes[place, $1] = $3
    if (place > places) places = place
  }
  END {
    printf "Medians of %d starts, ms from the beginning of SDL'"'"'s start:\n\n", rounds
    printf "| phase | begins | takes |\n|---|---|---|\n"
    for (p = 1; p <= places; ++p) {
      for (r = 1; r <= rounds; ++r) { b[r] = begins[p, r]; t[r] = takes[p, r] }
      indent = name = names[p]
      sub(/[^ ].*/, "", indent)
      gsub(/ /, "\\&nbsp;", indent)
      sub(/^ +/, "", name)
      printf "| %s%s | %.1f | %.1f |\n", indent, name, median(b, rounds), median(t, rounds)
    }
    for (r = 1; r <= rounds; ++r) f[r] = first[r]
    printf "\nFirst frame shown, from the start of the process: %.0f ms\n", median(f, rounds)
  }' "$reports"
if [ -n "$peer" ]; then
  printf '%s\n' "${peer_times[@]}" | sort -g |
    awk '{v[NR] = $1} END {printf "The peer'"'"'s first frame, in the same rounds: %.0f ms\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
fi
