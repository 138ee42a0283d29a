#!/usr/bin/env bash
# Builds the step response tool and regenerates docs/lag_step_response.csv and the README's plot
# docs/lag_step_response.png from the chase camera's code. Commit the result: a test checks that
# regenerating gives the same CSV and, drawn by the gnuplot at hand, the same picture within a
# bound.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ROLLWISP_CONTENT_BUILD:-build-content}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DROLLWISP_TESTS=OFF >/dev/null
cmake --build "$build" --target rollwisp_lag_step_response -j "$(nproc)"
"$build/tools/rollwisp_lag_step_response" docs/lag_step_response.csv
# The script is UTF-8; in the C locale gnuplot warns that it cannot convert to it.
LC_ALL=C.UTF-8 gnuplot -e "csv='docs/lag_step_response.csv'; png='docs/lag_step_response.png'" \
  tools/lag_step_response.gp
