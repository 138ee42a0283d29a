#!/usr/bin/env bash
# Builds Rollwisp for the browser into build-web/ (index.html with its page.js and
# touch_controls.js, rollwisp.js, rollwisp.wasm and rollwisp.data, which packs Content/ and the
# overlay font, each with a gzip-compressed copy beside it) and serves it on
# http://127.0.0.1:PORT/ (8080 unless --port says otherwise) until Ctrl+C.
#
#   bash scripts/web.sh [--port PORT]   build, then serve
#   bash scripts/web.sh --build         build only
#
# The overlay font's glyphs are made first, on this machine, by the desktop build's own FreeType
# code (build-web/host), so that the page draws the same glyphs as the desktop.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=true
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build) serve=false ;;
    --port)
      port=${2:?--port needs a number}
      shift
      ;;
    *)
      echo "usage: $0 [--build | --port PORT]" >&2
      exit 2
      ;;
  esac
  shift
done

scripts/install-deps.sh --web
jobs=${ROLLWISP_JOBS:-$(nproc)}
werror=${ROLLWISP_WERROR:-OFF}

# Debian's Emscripten runs its JavaScript tools with node and finds their modules (acorn) among
# Debian's; a node installed from elsewhere does not look there by itself.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

# The tool only runs here; its warnings are the desktop build's business (scripts/test.sh).
cmake -S . -B build-web/host -DCMAKE_BUILD_TYPE=Release -DROLLWISP_TESTS=OFF \
  -DROLLWISP_WERROR=OFF >/dev/null
cmake --build build-web/host -j "$jobs" --target rollwisp_make_font_atlases
atlas=build-web/host/overlay_font.atlas
build-web/host/tools/rollwisp_make_font_atlases "$atlas"

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DROLLWISP_TESTS=OFF \
  -DROLLWISP_WERROR="$werror" -DROLLWISP_FONT_ATLASES="$(pwd)/$atlas" >/dev/null
cmake --build build-web -j "$jobs"

echo "Built the page in $(pwd)/build-web (bytes, and gzip-compressed as the server sends them):"
for file in index.html page.js touch_controls.js rollwisp.js rollwisp.wasm rollwisp.data; do
  printf '  %-18s %9d %9d\n' "$file" "$(stat -c %s "build-web/$file")" \
    "$(stat -c %s "build-web/$file.gz")"
done

if $serve; then
  exec python3 scripts/page_server.py build-web --port "$port"
fi
