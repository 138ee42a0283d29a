#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Rollwisp need.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libgl-dev libgl1-mesa-dri libglx-mesa0 mesa-utils
  libfreetype-dev libfontconfig-dev fonts-liberation
  # SDL's X11 message box draws with the X core fonts, which Xvfb reads when it starts.
  xvfb xauth xfonts-base xdotool x11-utils imagemagick libx11-dev libxtst-dev tesseract-ocr
  # A window manager for the end-to-end tests that run under one.
  openbox
  # wine64 holds the binaries; wine provides the wineboot and wineserver commands.
  g++-mingw-w64-x86-64 mingw-w64-tools wine64 wine glslang-tools
  clang-format
  # The fuzzers and the sanitizer build of the tests.
  clang-14 libclang-rt-14-dev llvm-14
  # Draws the README's plot of the camera's step response (scripts/make-lag-plot.sh).
  gnuplot-nox
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
