#!/usr/bin/env bash
# The XInput gamepad source with a pad under Wine: the virtual pad library (tests/e2e, built with
# the desktop's tests) is preloaded into a Wine server of its own, whose winebus driver finds the
# pad through SDL and hands it to Wine's XInput as a pad plugged in; the test program works the pad
# through a folder and reads it through the source.
#
# Usage: virtual_pad_test.sh XINPUT_GAMEPAD_TEST_EXE VIRTUAL_PAD_LIBRARY
# Needs WINEPREFIX of an initialised prefix whose server is not running; ends the server it starts.
set -euo pipefail

test_exe=$(realpath "$1")
library=$2
if [ ! -f "$library" ]; then
  echo "FAIL: no virtual pad library at $library; build the desktop's tests first (scripts/test.sh)" >&2
  exit 1
fi
library=$(realpath "$library")
folder=$(mktemp -d)
log="$folder/test.log"
trap 'LD_PRELOAD= wineserver --kill 2>/dev/null || true; rm -rf "$folder"' EXIT

status=0
LD_PRELOAD="$library" ROLLWISP_VIRTUAL_PAD="$folder" ROLLWISP_VIRTUAL_PAD_THREAD=1 \
  timeout 300 wine "$test_exe" --gtest_filter='VirtualPadTest.*' >"$log" 2>&1 </dev/null || status=$?
tr -d '\r' <"$log"
LD_PRELOAD= wineserver --kill || true
LD_PRELOAD= wineserver --wait || true
if [ "$status" -ne 0 ]; then
  echo "FAIL: the XInput source with a virtual pad (exit code $status)" >&2
  exit 1
fi
# A run that skipped would pass: it must have run.
if grep -q 'SKIPPED' "$log" || ! grep -q 'PASSED.*[1-9][0-9]* test' "$log"; then
  echo "FAIL: the virtual pad tests did not run" >&2
  exit 1
fi
echo "virtual pad under Wine: passed"
