#!/usr/bin/env bash
# The Windows side of the tests, on this Linux machine: cross-compiles the Windows package and the
# portable unit tests with mingw-w64 and warnings as errors, checks that the program needs only
# system DLLs, checks the HLSL effect's shader functions with glslang, runs the unit tests, the
# backend test and the compiled effect's tests under Wine, the Wine smoke test of the package's
# start-up failures, and the end-to-end suite of the Wine package's main loop (on the bare
# display, then its focus test under Openbox). Needs DISPLAY set to a running X server
# (scripts/test.sh has one).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${ROLLWISP_WINDOWS_BUILD:-build-windows}
jobs=$(nproc)

if [ -z "${DISPLAY:-}" ]; then
  echo "test-windows.sh: DISPLAY must name a running X server" >&2
  exit 1
fi

# The tests asked for by name: scripts/run-windows.sh builds in the same folder without them.
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROLLWISP_WERROR=ON -DROLLWISP_TESTS=ON
cmake --build "$build" -j "$jobs"

# The package needs nothing beyond the system's DLLs and the DirectX runtime.
imports=$(x86_64-w64-mingw32-objdump -p "$build/rollwisp-windows/rollwisp.exe" |
  sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort)
unexpected=$(grep -vxE 'd3d9\.dll|d3dx9_43\.dll|dinput8\.dll|gdi32\.dll|kernel32\.dll|msvcrt\.dll|user32\.dll' \
  <<<"$imports" || true)
if [ -n "$unexpected" ]; then
  echo "FAIL: rollwisp.exe needs DLLs that Windows does not ship: $unexpected" >&2
  exit 1
fi

tests/wine/check_effect_hlsl.sh src/platform/win32_d3d9/blinn_phong.fx

# A Wine prefix of our own, initialised once and kept in the build folder. Mono and Gecko are
# not wanted (and cannot be downloaded).
export WINEPREFIX="$root/$build/wineprefix"
# Quiet unless WINEDEBUG asks otherwise (WINEDEBUG=err+all shows why a program did not start).
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
wine_log="$root/$build/wine-setup.log"
# Makes the prefix (once) and starts one server for every Wine process of this run, instead of
# one starting per test. Its helper processes start with the first program and live as long as
# the server: start them here, away from the output pipes of the tests, which would otherwise
# stay open and never end. Returns non-zero with the failing step's output in the log.
start_wine() {
  : >"$wine_log"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >>"$wine_log" 2>&1 </dev/null || return 1
    wineserver --wait >>"$wine_log" 2>&1 || return 1
  fi
  wineserver --persistent >>"$wine_log" 2>&1 || return 1
  wine cmd.exe /c exit >>"$wine_log" 2>&1 </dev/null || return 1
}
trap 'wineserver --kill || true' EXIT
# A prefix whose first start-up went wrong is made again once from scratch.
if ! start_wine; then
  echo "Wine did not start; making its prefix again. Its output:" >&2
  cat "$wine_log" >&2
  wineserver --kill || true
  wineserver --wait || true
  rm -rf "$WINEPREFIX"
  if ! start_wine; then
    echo "FAIL: Wine did not start. Its output:" >&2
    cat "$wine_log" >&2
    exit 1
  fi
fi

(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600)

tests/wine/smoke_test.sh "$build/rollwisp-windows" "$build/tests/wine/rollwisp_message_box_reader.exe"

# The main loop under Wine, driven through XTest and judged by screenshots; the driver is a Linux
# program of the desktop build, which also gives the desktop's first frame to compare with.
native=${ROLLWISP_BUILD:-build}
cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROLLWISP_WERROR=ON -DROLLWISP_TESTS=ON
cmake --build "$native" -j "$jobs" --target wine_program_test rollwisp rollwisp_first_frame_capture
export ROLLWISP_WINE_PACKAGE="$root/$build/rollwisp-wine"
"$native/tests/wine/wine_program_test"
ROLLWISP_E2E_WINDOW_MANAGER="openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml" \
  "$native/tests/wine/wine_program_test" --gtest_filter='*Focus*'
