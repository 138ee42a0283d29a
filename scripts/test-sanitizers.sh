#!/usr/bin/env bash
# The sanitizer build of the tests: the unit and integration tests and the fuzz harnesses, built
# with clang (when present), AddressSanitizer and UndefinedBehaviorSanitizer, every finding fatal,
# then run through CTest (the harnesses over their seeds). Leaks pass only where
# tests/lsan.supp names the library they come from. Needs DISPLAY set to a running X server
# (scripts/test.sh has one); the fuzz harnesses stay in the build folder for scripts/test-fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${ROLLWISP_SANITIZE_BUILD:-build-asan}
jobs=$(nproc)

if [ -z "${DISPLAY:-}" ]; then
  echo "test-sanitizers.sh: DISPLAY must name a running X server" >&2
  exit 1
fi

compilers=()
if command -v clang++ >/dev/null; then
  compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
fi
cmake -S . -B "$build" "${compilers[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROLLWISP_WERROR=ON \
  -DROLLWISP_SANITIZE=ON
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
# Mesa unloads its DRI driver when the display closes, before the leak check, and what only the
# driver still pointed to would show as leaked from an unknown module: loaded up front, the
# driver stays until the end and its allocations stay reachable.
driver="/usr/lib/$(gcc -print-multiarch 2>/dev/null || true)/dri/swrast_dri.so"
if [ -f "$driver" ]; then
  export LD_PRELOAD="$driver"
fi
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600)
