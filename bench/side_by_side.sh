#!/usr/bin/env bash
# Our program's frame, our empty frame (clear and present only) and, when Irrlicht is installed,
# the peer drawing our picture (bench/peer_scene.cpp), at every window size and multisample
# setting, measured in interleaved rounds: each round runs every size and setting once, the order
# of the three programs turning from round to round. Then each program's time from its start to
# its first frame at 960x540, interleaved too. Prints every round, then tables of the medians
# with the spread (lowest to highest) of the rounds:
#   bench/side_by_side.sh [rounds] [seconds per run]
# ROLLWISP_BENCH_CPUS lists processor sets as taskset takes them, one table row each (for example
# "0-5 0,1" for 6 and 2 processors); every measured program, and the X servers the script starts,
# run on that set. ROLLWISP_BENCH_SIZES (default "640x480 960x540 1920x1080 3840x2160") and
# ROLLWISP_BENCH_SAMPLES (default "4 1", 1 being none) choose the cases. Both programs filter the
# floor with the anisotropy the driver offers at most, as our program does, unless
# ROLLWISP_BENCH_ANISOTROPY gives both another (1: none); the table says what each used. Each size
# gets an Xvfb of its own with a screen twice as large, since our program's window is half the
# screen.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-5}
seconds=${2:-3}
build=${ROLLWISP_BENCH_BUILD:-build-bench}
cpu_sets=${ROLLWISP_BENCH_CPUS:-all}
sizes=${ROLLWISP_BENCH_SIZES:-640x480 960x540 1920x1080 3840x2160}
sample_counts=${ROLLWISP_BENCH_SAMPLES:-4 1}
anisotropy=()
[ -n "${ROLLWISP_BENCH_ANISOTROPY:-}" ] && anisotropy=(--anisotropy "$ROLLWISP_BENCH_ANISOTROPY")
first_frame_size=960x540

source bench/rounds.sh
build_with_peer "$build" rollwisp rollwisp_frame_rate_bench rollwisp_first_frame
program="$build/src/platform/sdl/rollwisp"
frames="$build/bench/rollwisp_frame_rate_bench"
first="$build/bench/rollwisp_first_frame"

source scripts/virtual-display.sh
servers=()
stop_servers() {
  local pid
  for pid in "${servers[@]}"; do
    ROLLWISP_XVFB_PID=$pid stop_virtual_display
  done
  servers=()
}
trap stop_servers EXIT

scaling_rows=()
first_rows=()
for cpus in $cpu_sets; do
  pin=()
  [ "$cpus" != all ] && pin=(taskset -c "$cpus")
  processors=$("${pin[@]}" nproc)
  results=()
  declare -A displays=()
  for size in $sizes $first_frame_size; do
    [ -n "${displays[$size]:-}" ] && continue
    width=${size%x*}
    height=${size#*x}
    start_virtual_display "$((2 * width))x$((2 * height))"
    servers+=("$ROLLWISP_XVFB_PID")
    [ "$cpus" != all ] && taskset -p -c "$cpus" "$ROLLWISP_XVFB_PID" >/dev/null
    displays[$size]=$DISPLAY
  done
  echo "== $processors processors (${cpus}), $rounds rounds of $seconds s"
  DISPLAY=${displays[$first_frame_size]} glxinfo -B 2>/dev/null | grep -m1 "OpenGL renderer" || true

  kinds=(scene empty)
  [ -n "$peer" ] && kinds+=(peer)
  for round in $(seq "$rounds"); do
    for size in $sizes; do
      for samples in $sample_counts; do
        line="round $round, $size ${samples}x:"
        for i in "${!kinds[@]}"; do
          kind=${kinds[$(((i + round) % ${#kinds[@]}))]}
          key="$size $samples"
          case $kind in
          scene | empty)
            out=$(DISPLAY=${displays[$size]} "${pin[@]}" "$frames" --size "$size" \
              --samples "$samples" "${anisotropy[@]}" "$seconds" "$kind")
            fps=$(awk -v k="$kind" '$1 == k && $2 == "frame:" {print $3}' <<<"$out")
            if [ "$kind" = scene ]; then
              record "$key new" "$(sed -n 's/.*operator new per frame: \([0-9.]*\).*/\1/p' <<<"$out")"
              record "$key anisotropy" "$(sed -n 's/^window .*, anisotropy \([0-9]*\),.*/\1/p' <<<"$out")"
            fi
            ;;
          peer)
            out=$(DISPLAY=${displays[$size]} "${pin[@]}" "$peer" --size "$size" \
              --samples "$samples" "${anisotropy[@]}" "$seconds" 2>/dev/null)
            fps=$(awk '/^peer frame/ {print $3}' <<<"$out")
            record "$key peer anisotropy" "$(sed -n 's/^window .*, anisotropy \([0-9]*\),.*/\1/p' <<<"$out")"
            ;;
          esac
          record "$key $kind" "$fps"
          line+=" $kind $fps"
        done
        # Ratios within the round: its programs ran next to each other.
        record "$key scene/empty" "$(ratio "$(latest "$key scene")" "$(latest "$key empty")")"
        if [ -n "$peer" ]; then
          record "$key scene/peer" "$(ratio "$(latest "$key scene")" "$(latest "$key peer")")"
        fi
        echo "$line fps"
      done
    done
  done

  for round in $(seq "$rounds"); do
    ours=$(DISPLAY=${displays[$first_frame_size]} "${pin[@]}" "$first" "$program" | awk '{print $3}')
    record "first ours" "$ours"
    line="first frame $round: ours $ours"
    if [ -n "$peer" ]; then
      # A driver without multisampled windows (Debian 13's on Xvfb) gives the peer no first frame.
      theirs=$(DISPLAY=${displays[$first_frame_size]} "${pin[@]}" "$first" "$peer" 2>/dev/null |
        awk '/^first frame/ {print $3}' || true)
      if [ -n "$theirs" ]; then
        record "first peer" "$theirs"
        record "first ours/peer" "$(ratio "$ours" "$theirs")"
      fi
      line+=" peer ${theirs:--}"
    fi
    echo "$line ms"
  done
  stop_servers

  for size in $sizes; do
    for samples in $sample_counts; do
      key="$size $samples"
      # shellcheck disable=SC2046 # the values are numbers, split on purpose
      scaling_rows+=("| $processors | $size | ${samples}x | $(distinct $(values "$key anisotropy"))x / $(distinct $(values "$key peer anisotropy"))x | $(summary %.1f $(values "$key scene")) | $(summary %.1f $(values "$key empty")) | $(summary %.1f $(values "$key peer")) | $(summary %.2f $(values "$key scene/peer")) | $(summary %.2f $(values "$key scene/empty")) | $(summary %.2f $(values "$key new")) |")
    done
  done
  # shellcheck disable=SC2046
  first_rows+=("| $processors | $(summary %.0f $(values "first ours")) | $(summary %.0f $(values "first peer")) | $(summary %.2f $(values "first ours/peer")) |")
done

echo
echo "Medians of $rounds rounds of $seconds s, lowest to highest in brackets (frames per second;"
echo "the ratios are taken within each round):"
echo
echo "| processors | window | multisampling | floor's anisotropy, ours / peer | our frame | empty frame | peer | ours / peer | ours / empty | operator new per frame |"
echo "|---|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${scaling_rows[@]}"
echo
echo "Time from start to the first frame shown at $first_frame_size, ms (ours / peer below 1 is ahead):"
echo
echo "| processors | ours | peer | ours / peer |"
echo "|---|---|---|---|"
printf '%s\n' "${first_rows[@]}"
