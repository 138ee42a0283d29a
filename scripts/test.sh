#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: the unit tests, the OpenGL
# backend's integration tests and the end-to-end tests on a virtual X display, the same unit and
# integration tests again under the sanitizers with short fuzz runs of the content readers, then
# the Windows package and the unit tests cross-compiled and run under Wine, then the browser
# build driven in headless Chromium, and last the Debian package, built in Release with warnings
# as errors, checked, installed and started.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test

jobs=$(nproc)
# Tests on by name: scripts/run.sh builds in the same folder without them.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROLLWISP_WERROR=ON -DROLLWISP_TESTS=ON
cmake --build build -j "$jobs"
# Release with the tests as well: some of the optimiser's warnings come only at its full strength.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DROLLWISP_WERROR=ON -DROLLWISP_TESTS=ON
cmake --build build-release -j "$jobs"

# Every formatted source stays formatted. The sources are written in forms that Debian 12's
# clang-format (14) and Debian 13's (19) lay out alike, so either release's verdict holds for both.
git ls-files -- '*.cpp' '*.hpp' | xargs clang-format --dry-run --Werror

source scripts/virtual-display.sh
start_virtual_display
trap stop_virtual_display EXIT

(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)

# --- Sanitizers and fuzzing: the unit and integration tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then short fuzz runs of the content readers.
scripts/test-sanitizers.sh
scripts/test-fuzz.sh
# --- end of sanitizers and fuzzing

scripts/test-windows.sh

scripts/test-web.sh

scripts/test-package.sh
