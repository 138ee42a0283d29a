#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Rollwisp need.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libgl-dev libgl1-mesa-dri libglx-mesa0 mesa-utils
  libassimp-dev libfreetype-dev libfontconfig-dev fonts-liberation
  xvfb xauth xdotool x11-utils imagemagick libx11-dev libxtst-dev tesseract-ocr
  openbox
  g++-mingw-w64-x86-64 mingw-w64-tools wine64 glslang-tools
  clang-format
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
