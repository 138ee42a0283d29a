#!/usr/bin/env bash
# What the floor's anisotropic filtering costs our frame, and whether any view stalls a frame
# with it: our program's frame with the device's anisotropy at 1 (none), 2, 4, 8 and 16 in each
# view the bench can hold (settled, the ball turning, the ball rolling, the ball in a corner
# looking along the floor's diagonal), and with the ball's texture filtered at 16 too, which the
# program does not do; then, when Irrlicht is installed, the peer (bench/peer_scene.cpp) at rest
# and with its ball turning, with and without its ball filtered at 16. Measured in interleaved
# rounds at 960x540 (every case once a round, the order turning from round to round); prints
# every round, then the median frame rate with the spread of the rounds, each level's rate as a
# share of the rate without anisotropy in the same round, and the slowest single frame of all
# rounds:
#   bench/anisotropy.sh [rounds] [seconds per run]
# ROLLWISP_BENCH_CPUS lists processor sets as taskset takes them, one table each (for example
# "9-14 13,14"); the programs and the Xvfb the script starts run on that set.
# ROLLWISP_BENCH_SAMPLES (default 4) holds both to that multisampling (1: none). A run that has
# not ended 120 s after its start (one frame can take minutes where the ball's texture is filtered
# anisotropically on Mesa 22) is stopped and counted as a frame of at least that long.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-3}
seconds=${2:-3}
build=${ROLLWISP_BENCH_BUILD:-build-bench}
cpu_sets=${ROLLWISP_BENCH_CPUS:-all}
samples=${ROLLWISP_BENCH_SAMPLES:-4}
size=960x540
levels=(1 2 4 8 16)
longest=120
views=(settled turning rolling corner)

source bench/rounds.sh
build_with_peer "$build" rollwisp_frame_rate_bench
frames="$build/bench/rollwisp_frame_rate_bench"

source scripts/virtual-display.sh
trap stop_virtual_display EXIT
# Every case of a round: "ours VIEW LEVEL BALL" or "peer MOTION BALL".
cases=()
for view in "${views[@]}"; do
  for level in "${levels[@]}"; do
    cases+=("ours $view $level 1")
  done
  cases+=("ours $view 16 16")
done
if [ -n "$peer" ]; then
  for motion in resting turning; do
    cases+=("peer $motion 1" "peer $motion 16")
  done
fi

tables=()
for cpus in $cpu_sets; do
  pin=()
  [ "$cpus" != all ] && pin=(taskset -c "$cpus")
  processors=$("${pin[@]}" nproc)
  results=()
  start_virtual_display "$((2 * ${size%x*}))x$((2 * ${size#*x}))"
  [ "$cpus" != all ] && taskset -p -c "$cpus" "$ROLLWISP_XVFB_PID" >/dev/null
  echo "== $processors processors (${cpus}), $rounds rounds of $seconds s, ${samples}x multisampling"
  glxinfo -B 2>/dev/null | grep -E -m2 "OpenGL renderer|core profile version" || true
  for round in $(seq "$rounds"); do
    count=${#cases[@]}
    for i in $(seq 0 $((count - 1))); do
      read -r program a b c <<<"${cases[$(((i + round * 7) % count))]}"
      if [ "$program" = ours ]; then
        key="ours $a $b $c"
        status=0
        out=$(timeout "$longest" "${pin[@]}" "$frames" --size "$size" --samples "$samples" \
          --anisotropy "$b" --ball-anisotropy "$c" --view "$a" "$seconds" scene) || status=$?
        fps=$(awk '$1 == "scene" && $2 == "frame:" {print $3}' <<<"$out")
      else
        key="peer $a 16 $b"
        motion=()
        [ "$a" = turning ] && motion=(--turning)
        status=0
        out=$(timeout "$longest" "${pin[@]}" "$peer" --size "$size" --samples "$samples" \
          --anisotropy 16 --ball-anisotropy "$b" "${motion[@]}" "$seconds" 2>/dev/null) ||
          status=$?
        fps=$(awk '/^peer frame/ {print $3}' <<<"$out")
      fi
      slowest=$(sed -n 's/.*frame: .*slowest frame: \([0-9.]*\) ms.*/\1/p' <<<"$out")
      if [ "$status" = 124 ]; then
        fps=0
        slowest=$((longest * 1000))
      elif [ -z "$fps" ]; then
        echo "round $round, $key: did not run"
        continue
      fi
      record "$key fps" "$fps"
      record "$key slowest" "$slowest"
      echo "round $round, $key: $fps fps, slowest frame $slowest ms"
    done
    # Each level against no anisotropy in the same view and round.
    for view in "${views[@]}"; do
      for level in "${levels[@]}" "16 16"; do
        read -r floor ball <<<"$level"
        record "ours $view $floor ${ball:-1} share" \
          "$(ratio "$(latest "ours $view $floor ${ball:-1} fps")" "$(latest "ours $view 1 1 fps")")"
      done
    done
  done
  stop_virtual_display

  rows=()
  for view in "${views[@]}"; do
    for level in "${levels[@]}" "16 16"; do
      read -r floor ball <<<"$level"
      key="ours $view $floor ${ball:-1}"
      # shellcheck disable=SC2046 # the values are numbers, split on purpose
      rows+=("| $processors | ours | $view | ${floor}x | ${ball:-1}x | $(summary %.1f $(values "$key fps")) | $(summary %.2f $(values "$key share")) | $(largest %.1f $(values "$key slowest")) |")
    done
  done
  if [ -n "$peer" ]; then
    for motion in resting turning; do
      for ball in 1 16; do
        key="peer $motion 16 $ball"
        # shellcheck disable=SC2046
        rows+=("| $processors | peer | $motion | 16x | ${ball}x | $(summary %.1f $(values "$key fps")) | - | $(largest %.1f $(values "$key slowest")) |")
      done
    done
  fi
  tables+=("${rows[@]}")
done

echo
echo "Medians of $rounds rounds of $seconds s at $size, lowest to highest in brackets; the share is"
echo "of the rate without anisotropy in the same view and round; the slowest frame of all rounds:"
echo
echo "| processors | program | view | floor's anisotropy | ball's anisotropy | frames per second | share of 1x | slowest frame, ms |"
echo "|---|---|---|---|---|---|---|---|"
printf '%s\n' "${tables[@]}"
