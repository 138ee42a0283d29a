#!/usr/bin/env bash
# Builds the step response tool and regenerates docs/lag_step_response.csv and the README's plot
# docs/lag_step_response.png from the chase camera's code. Commit the result: a test checks that
# regenerating gives the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ROLLWISP_CONTENT_BUILD:-build-content}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DROLLWISP_TESTS=OFF >/dev/null
cmake --build "$build" --target rollwisp_lag_step_response -j "$(nproc)"
"$build/tools/rollwisp_lag_step_response" docs/lag_step_response.csv
gnuplot -e "csv='docs/lag_step_response.csv'; png='docs/lag_step_response.png'" \
  tools/lag_step_response.gp
