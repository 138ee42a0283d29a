#!/usr/bin/env bash
# The browser build beside the desktop build on this machine: the page's transfer size, its time
# to first frame and the frames per second that reached the screen in headless Chromium
# (SwiftShader, bench/web_page.py) on screens of the given sizes, then the desktop's frame rate
# at each of the page's canvas sizes and multisampling (llvmpipe, on a virtual display twice that
# size), and the ratio of the two rates. Both render in software, so read the ratio, not the
# figures; a page at the browser's 60 frames a second is held there, not by its drawing.
#   bench/web_page.sh [loads] [seconds] [screen ...]    (screens default: 1920x1080 3840x2160)
set -euo pipefail
cd "$(dirname "$0")/.."

loads=${1:-5}
seconds=${2:-5}
shift $(($# < 2 ? $# : 2))
screens=("$@")
[ ${#screens[@]} -eq 0 ] && screens=(1920x1080 3840x2160)
build=${ROLLWISP_BENCH_BUILD:-build-bench}
bash scripts/web.sh --build >/dev/null
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target rollwisp_frame_rate_bench -j "$(nproc)" >/dev/null
echo "processors: $(nproc)"
pages=$(python3 bench/web_page.py "$loads" "$seconds" "${screens[@]}" | tee /dev/stderr |
  sed -n 's/^page frame rate: \([0-9.]*\) fps at \([0-9]*x[0-9]*\), \([0-9]*\)x multisampling.*/\1 \2 \3/p')
source scripts/virtual-display.sh
trap stop_virtual_display EXIT
ratios=()
while read -r page size samples; do
  start_virtual_display "$((2 * ${size%x*}))x$((2 * ${size#*x}))"
  desktop=$("$build/bench/rollwisp_frame_rate_bench" --size "$size" --samples "$samples" \
    "$seconds" scene | tee /dev/stderr | sed -n 's/^scene frame: \([0-9.]*\) fps.*/\1/p')
  stop_virtual_display
  ratios+=("$(awk -v p="$page" -v d="$desktop" -v s="$size" -v n="$samples" \
    'BEGIN { printf "page / desktop frame rate at %s, %sx multisampling: %.1f / %.1f = %.2f", s, n, p, d, p / d }')")
done <<<"$pages"
printf '%s\n' "${ratios[@]}"
