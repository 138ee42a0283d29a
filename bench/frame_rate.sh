#!/usr/bin/env bash
# Reports the frame rate of the program's frame at the default window size (half the screen) and,
# in the same run, the frame rate of an empty frame (clear and present only) at the same size and
# multisampling, with their ratio:
#   bench/frame_rate.sh [seconds per round]
# Without a display it starts Xvfb with a 1920x1080 screen, so the window is 960x540.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ROLLWISP_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target rollwisp_frame_rate_bench -j "$(nproc)" >/dev/null

if [ -z "${DISPLAY:-}" ]; then
  source scripts/virtual-display.sh
  start_virtual_display
  trap stop_virtual_display EXIT
fi
if command -v glxinfo >/dev/null; then
  glxinfo -B | grep -m1 "OpenGL renderer" || true
fi
echo "processors: $(nproc)"
# Content/ is read relative to the working directory.
"$build/bench/rollwisp_frame_rate_bench" "${1:-5}"
