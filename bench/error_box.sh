#!/usr/bin/env bash
# How long the program takes to refuse the costliest effect within the effect file's size limit
# (1 MiB of empty vertex blocks, each of a new name), seen from outside: the time from its start
# until its error box is up (bench/error_box_time.cpp), in rounds interleaved with an effect file
# that is missing, which is refused before any of it is read. Prints the median, the fastest and
# the slowest of each:
#   bench/error_box.sh [rounds]
# ROLLWISP_BENCH_BUILD is the build folder (default build-release, which scripts/test.sh makes,
# or else a Release build made here); ROLLWISP_BENCH_CPUS (one processor set as taskset takes it)
# pins the program and the Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

rounds=${1:-7}
build=${ROLLWISP_BENCH_BUILD:-build-release}
cpus=${ROLLWISP_BENCH_CPUS:-all}

# A folder already configured is built as it is configured.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DROLLWISP_TESTS=ON >/dev/null
fi
cmake --build "$build" --target rollwisp rollwisp_error_box_time -j "$(nproc)" >/dev/null
program="$root/$build/src/platform/sdl/rollwisp"
timer="$root/$build/bench/rollwisp_error_box_time"

work=$(mktemp -d)
pin=()
[ "$cpus" != all ] && pin=(taskset -c "$cpus")
source scripts/virtual-display.sh
start_virtual_display
trap 'stop_virtual_display; rm -rf "$work"' EXIT
[ "$cpus" != all ] && taskset -p -c "$cpus" "$ROLLWISP_XVFB_PID" >/dev/null

# Each case is a copy of the content with its effect file replaced (or removed).
cases=(missing empty_blocks)
for name in "${cases[@]}"; do
  mkdir -p "$work/$name"
  cp -r Content "$work/$name/Content"
done
effect=Content/Shaders/blinn_phong.fx
rm "$work/missing/$effect"
# Empty vertex blocks, each named anew with three letters or digits, and no technique, up to one
# byte under the 1 MiB limit.
awk -v limit=$((1024 * 1024 - 1)) 'BEGIN {
  symbols = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
  for (n = 0; total + 12 <= limit; ++n) {
    name = ""
    for (m = n; length(name) < 3; m = int(m / 62)) name = name substr(symbols, m % 62 + 1, 1)
    printf "vertex %s{}", name
    total += 12
  }
}' >"$work/empty_blocks/$effect"

for name in "${cases[@]}"; do
  printf '%s: %s bytes\n' "$name" "$(stat -c %s "$work/$name/$effect" 2>/dev/null || echo 0)"
done
times="$work/times"
for round in $(seq "$rounds"); do
  for name in "${cases[@]}"; do
    # The program's standard error says why each time; it is shown only when no box came.
    if ! line=$(cd "$work/$name" && "${pin[@]}" "$timer" "$program" 2>"$work/errors"); then
      cat "$work/errors" >&2
      echo "error_box.sh: no error box for $name" >&2
      exit 1
    fi
    echo "$name $(awk '{print $3}' <<<"$line")" >>"$times"
  done
done

echo "Time from start to the error box, ms, over $rounds rounds:"
for name in "${cases[@]}"; do
  awk -v name="$name" '$1 == name {print $2}' "$times" | sort -g | awk -v name="$name" '
    {v[NR] = $1}
    END {
      median = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%s: median %s, fastest %s, slowest %s\n", name, median, v[1], v[NR]
    }'
done
