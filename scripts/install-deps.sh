#!/usr/bin/env bash
# Installs the Debian packages Rollwisp needs: by default what building and running it take;
# with --web also Emscripten, for the browser build; with --windows also the Windows cross build
# and Wine to run it (scripts/run-windows.sh); with --test also the tools of the test
# command (sanitizers, fuzzers, Windows cross build, Wine, window managers, screenshots, text
# recognition, the browser build and a headless browser, making and checking the Debian package).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libgl-dev libgl1-mesa-dri libglx-mesa0
  libfreetype-dev libfontconfig-dev fonts-liberation libx11-dev libxrandr-dev libwayland-dev
  # SDL draws the title bar of a window on GNOME's Wayland through libdecor, which needs a plugin:
  # only recommended by libdecor, so named here.
  libdecor-0-plugin-1-cairo
  # Without a display, scripts/run.sh starts a virtual one and drives the program through it.
  xvfb xdotool
)

windows_packages=(
  # wine64 holds the binaries; wine provides the wineboot and wineserver commands.
  g++-mingw-w64-x86-64 mingw-w64-tools wine64 wine
)

web_packages=(
  # Its JavaScript tools run on Debian's node, which brings the node modules they use.
  emscripten
)

test_packages=(
  "${web_packages[@]}"
  # The browser tests drive headless Chromium, and Firefox ESR on the virtual display; Python
  # runs them.
  chromium firefox-esr python3
  git mesa-utils
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # The benchmarks' peer, a mature engine drawing our picture, which a test compares with ours.
  libirrlicht-dev
  # SDL's X11 message box draws with the X core fonts, which Xvfb reads when it starts.
  xfonts-base libxtst-dev tesseract-ocr
  # The desktops of the end-to-end tests: window managers (stacking and tiling), and a Wayland
  # compositor with its Xwayland, screenshots (grim), keys through our own virtual keyboard
  # client (Wayland and XKB libraries) and its window tree read as JSON; xrandr and xrdb set up
  # an X screen of two monitors or of a high density.
  openbox fluxbox i3-wm sway xwayland grim libwayland-dev libxkbcommon-dev nlohmann-json3-dev
  x11-xserver-utils
  # More desktops: xfwm4 with its settings daemon on a session bus of its own; twm and 9wm,
  # without the EWMH full-screen state; weston's headless compositor, which offers no seat;
  # GNOME's mutter and KDE's KWin headless, each on a session bus of its own, keys and
  # screenshots through clients of ours on GIO and KDE's fake input protocol.
  xfwm4 xfconf dbus-daemon dbus-bin twm 9wm weston mutter kwin-wayland plasma-wayland-protocols
  libglib2.0-dev
  "${windows_packages[@]}" glslang-tools
  clang-format
  # The fuzzers and the sanitizer build of the tests: the release's own clang (14 on Debian 12,
  # 19 on Debian 13) through its unversioned names, with the sanitizers' runtimes and
  # llvm-symbolizer for their stack traces.
  clang libclang-rt-dev llvm
  # Draws the README's plot of the camera's step response (scripts/make-lag-plot.sh).
  gnuplot-nox
  # Screenshots of the Windows program under Wine, and decoding the package's icons.
  imagemagick
  # Making the Debian package (CPack's DEB generator asks file which installed files are
  # programs) and checking it (scripts/test-package.sh).
  file lintian desktop-file-utils appstream man-db
  # Starting the installed program through its desktop entry, as a desktop does.
  libglib2.0-bin
)

case "${1:-}" in
  "") ;;
  --web) packages+=("${web_packages[@]}") ;;
  --windows) packages+=("${windows_packages[@]}") ;;
  --test) packages+=("${test_packages[@]}") ;;
  *)
    echo "usage: $0 [--web | --windows | --test]" >&2
    exit 2
    ;;
esac

# The packages named here are those of Debian 12 and 13; say which release this is, since a name
# another one lacks makes apt-get fail.
release=$( (. /etc/os-release && echo "${PRETTY_NAME:-unknown}") 2>/dev/null || echo unknown)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: $release: every package is installed"
  exit 0
fi
echo "install-deps: $release: installing ${missing[*]}"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
