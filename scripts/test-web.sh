#!/usr/bin/env bash
# The browser side of the tests: builds the page (scripts/web.sh --build, warnings as errors) and
# drives it in headless Chromium (tests/web), comparing its picture with the desktop program's.
# Needs the desktop build in build/ and DISPLAY set to a running X server (scripts/test.sh has
# both).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
  echo "test-web.sh: DISPLAY must name a running X server" >&2
  exit 1
fi

ROLLWISP_WERROR=ON bash scripts/web.sh --build
export ROLLWISP_DESKTOP_PROGRAM=${ROLLWISP_DESKTOP_PROGRAM:-$(pwd)/build/src/platform/sdl/rollwisp}
python3 -m unittest discover -v -s tests/web -t tests/web -p 'test_*.py'
