#!/usr/bin/env bash
# Compiles the Direct3D 9 backend's effect, src/platform/win32_d3d9/blinn_phong.fx, into
# blinn_phong.fxo beside it: the compiled effect that the Wine package loads in its place (see
# the README). The generator is cross-built with mingw-w64 and runs under Wine, whose D3DCompile
# compiles the shader functions; that takes Wine 10 or newer (Debian 13).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ROLLWISP_WINDOWS_BUILD:-build-windows}
effect=src/platform/win32_d3d9/blinn_phong.fx

version=$(wine --version)
if [[ $version =~ ^wine-([0-9]+) ]] && [ "${BASH_REMATCH[1]}" -lt 10 ]; then
  echo "make-compiled-effect.sh: $version cannot compile the effect's shaders; Wine 10 can" >&2
  exit 1
fi

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROLLWISP_WERROR=ON
cmake --build "$build" -j "$(nproc)" --target rollwisp_make_compiled_effect

export WINEPREFIX=${WINEPREFIX:-$(pwd)/$build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
wine "$build/tools/rollwisp_make_compiled_effect.exe" "$effect" "${effect}o"
echo "wrote ${effect}o"
