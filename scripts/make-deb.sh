#!/usr/bin/env bash
# Builds the Debian package: a Release build in build-deb/ with Debian's compiler and linker flags
# (hardening included), then CPack's DEB generator. Needs dpkg-dev and file besides what the
# build needs. Further arguments go to cmake's configure step. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DROLLWISP_TESTS=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  "$@"
cmake --build build-deb -j "$(nproc)"
rm -f build-deb/rollwisp_*.deb
(cd build-deb && cpack -G DEB)
ls "$(pwd)"/build-deb/rollwisp_*.deb
