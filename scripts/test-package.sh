#!/usr/bin/env bash
# Makes the Debian package (scripts/make-deb.sh, with warnings as errors) and checks it as a user
# meets it: lintian finds no errors or warnings; the desktop entry, the AppStream metadata and the
# manual page pass their own tools; the icons decode at the sizes their folders name; the command
# refuses arguments; and the program, started through the installed command from / on the X
# display in DISPLAY (a virtual one is started without it), shows the scene and ends with code 0
# on Escape (build/tests/e2e/e2e_installed_program_test, from the test command's build).
#
# As root with CI=true (the throwaway root of CI) the package is installed with apt-get, checked
# where the system puts it (man 6 rollwisp included), then removed, and nothing of it may stay.
# Anywhere else it is unpacked into a temporary folder that stands in for the root: that needs no
# privileges and leaves the machine as it was.
set -euo pipefail
cd "$(dirname "$0")/.."
root_dir=$(pwd)

fail() {
  echo "test-package: $*" >&2
  exit 1
}

scripts/make-deb.sh -DROLLWISP_WERROR=ON
deb=$(ls "$root_dir"/build-deb/rollwisp_*.deb)
echo "test-package: $deb, $(stat -c %s "$deb") bytes"
dpkg-deb --field "$deb" Package Version Architecture Depends

# Rollwisp has no homepage, and none is made up for the metadata. AppStream 1.0 (Debian 13) warns
# of the missing one and fails the validation (0.16 does not know the check): the validation
# below lowers that one issue to a note, and lintian, which runs the same validator without that
# choice, is kept from counting it.
appstream_version=$(appstreamcli --version | sed -n 's/^AppStream version: \([0-9]*\)\..*/\1/p')
appstream_options=()
lintian_options=()
if [ "${appstream_version:-0}" -ge 1 ]; then
  appstream_options=(--override=url-homepage-missing=info)
  lintian_options=(--suppress-tags appstream-metadata-validation-failed)
fi

echo "test-package: lintian"
lintian --display-info --pedantic --fail-on error,warning "${lintian_options[@]}" "$deb"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unpacked=$scratch/root
dpkg-deb -x "$deb" "$unpacked"

# Hints too: desktop-file-validate prints them but still exits with 0.
hints=$(desktop-file-validate "$unpacked/usr/share/applications/rollwisp.desktop" 2>&1) ||
  fail "desktop-file-validate: $hints"
[ -z "$hints" ] || fail "desktop-file-validate: $hints"
appstreamcli validate --no-net "${appstream_options[@]}" "$unpacked"/usr/share/metainfo/*.metainfo.xml
grep -qx 'Exec=/usr/lib/games/rollwisp/rollwisp' "$unpacked/usr/share/applications/rollwisp.desktop" ||
  fail "the desktop entry does not start /usr/lib/games/rollwisp/rollwisp"
grep -qx 'Path=/usr/share/games/rollwisp' "$unpacked/usr/share/applications/rollwisp.desktop" ||
  fail "the desktop entry does not start the program in /usr/share/games/rollwisp"

# man asks groff for its warnings: any text on standard error is one.
check_manual() {
  local page=$scratch/manual.txt warnings=$scratch/manual-warnings.txt
  MANWIDTH=80 "$@" >"$page" 2>"$warnings" || fail "man $* failed: $(cat "$warnings")"
  [ ! -s "$warnings" ] || fail "man $* warns: $(cat "$warnings")"
  grep -q '^ROLLWISP(6)' "$page" || fail "man $* shows no ROLLWISP(6) page"
  grep -q '/usr/share/games/rollwisp/Content/' "$page" || fail "man $* names no content folder"
}
check_manual man --warnings -l "$unpacked/usr/share/man/man6/rollwisp.6.gz"

icons=0
for icon in "$unpacked"/usr/share/icons/hicolor/*/apps/rollwisp.png; do
  side=$(basename "$(dirname "$(dirname "$icon")")")
  # Decoded whole: its size, then the alpha of a corner and of the middle.
  seen=$(convert "$icon" -format '%wx%h %[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]' info:)
  [ "$seen" = "$side 0 1" ] || fail "$icon: expected a ${side} ball on a clear ground, found: $seen"
  icons=$((icons + 1))
done
[ "$icons" -gt 0 ] || fail "the package holds no icons"

if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb"
  command=/usr/games/rollwisp
  # A user's PATH on Debian (login.defs); root's leaves out the games.
  found=$(PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games command -v rollwisp || true)
  [ "$found" = "$command" ] || fail "rollwisp on a user's PATH is '$found', not $command"
  check_manual man --warnings 6 rollwisp
  [ -f /usr/share/applications/rollwisp.desktop ] || fail "no desktop entry installed"
  [ -f /usr/share/icons/hicolor/48x48/apps/rollwisp.png ] || fail "no icon installed"
else
  command=$unpacked/usr/games/rollwisp
fi

set +e
(cd / && "$command" --help) 2>"$scratch/usage.txt"
code=$?
set -e
[ "$code" -eq 2 ] && grep -q '^usage: rollwisp' "$scratch/usage.txt" ||
  fail "the command given an argument exited with $code and wrote: $(cat "$scratch/usage.txt")"

if [ -z "${DISPLAY:-}" ]; then
  source scripts/virtual-display.sh
  start_virtual_display
  trap 'stop_virtual_display; rm -rf "$scratch"' EXIT
fi
ROLLWISP_INSTALLED_COMMAND=$command "$root_dir/build/tests/e2e/e2e_installed_program_test"

if [ "$command" = /usr/games/rollwisp ]; then
  DEBIAN_FRONTEND=noninteractive apt-get remove -y rollwisp
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' rollwisp 2>/dev/null || true)
  case "$status" in "" | un*) ;; *) fail "after apt-get remove rollwisp is '$status'" ;; esac
  # Every file of the package is gone, and every folder too unless another package owns it.
  while read -r path; do
    path=/${path#./}
    path=${path%/}
    if [ -d "$path" ]; then
      dpkg-query -S "$path" >/dev/null 2>&1 || fail "$path stayed after apt-get remove"
    elif [ -e "$path" ] || [ -L "$path" ]; then
      fail "$path stayed after apt-get remove"
    fi
  done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t)
  echo "test-package: apt-get remove rollwisp left nothing behind"
fi
echo "test-package: passed"
