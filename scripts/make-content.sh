#!/usr/bin/env bash
# Builds the content generator and regenerates Content/Models/ball.x, Content/Textures/*.dds and
# the program's icons under packaging/icons in place. Commit the result: the content test checks
# that regenerating gives the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ROLLWISP_CONTENT_BUILD:-build-content}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DROLLWISP_TESTS=OFF >/dev/null
cmake --build "$build" --target rollwisp_make_content rollwisp_check_content -j "$(nproc)"
"$build/tools/rollwisp_make_content" Content packaging/icons
"$build/tools/rollwisp_check_content" Content
