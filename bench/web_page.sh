#!/usr/bin/env bash
# The browser build beside the desktop build on this machine: the page's transfer size, its time
# to first frame and frame rate in headless Chromium (SwiftShader), then the desktop's frame
# rate at the same size (llvmpipe, bench/frame_rate.sh), and the ratio of the two rates. Both
# render in software, so read the ratio, not the figures.
#   bench/web_page.sh [loads] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/web.sh --build >/dev/null
echo "processors: $(nproc)"
page=$(python3 bench/web_page.py "${1:-5}" "${2:-5}" | tee /dev/stderr | sed -n 's/^page frame rate: \([0-9.]*\) fps.*/\1/p')
desktop=$(bench/frame_rate.sh "${2:-5}" | tee /dev/stderr | sed -n 's/^scene frame: \([0-9.]*\) fps.*/\1/p')
if [ -n "$page" ] && [ -n "$desktop" ]; then
  awk -v p="$page" -v d="$desktop" 'BEGIN { printf "page / desktop frame rate: %.2f\n", p / d }'
fi
