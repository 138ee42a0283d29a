# Sourced: start_virtual_display [WIDTHxHEIGHT] starts Xvfb with a screen of that size (1920x1080
# unless given) and exports DISPLAY; stop_virtual_display ends it; find_program_window waits for
# the program's window.
#
# The server picks a free display number itself (-displayfd) and writes it to a pipe: lock files
# in /tmp do not see X servers whose sockets live elsewhere, so guessing from them can land on a
# number another server already serves. -noreset keeps the server up when its last client
# disconnects; otherwise a connection opened at that moment fails.

start_virtual_display() {
  local size=${1:-1920x1080}
  local fifo
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/rollwisp-displayfd.XXXXXX")
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  ROLLWISP_XVFB_PID=$!
  local number=""
  # The server writes the number once it listens; a server that dies closes the pipe empty.
  read -r -t 30 number <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ] || ! kill -0 "$ROLLWISP_XVFB_PID" 2>/dev/null; then
    echo "could not start Xvfb" >&2
    stop_virtual_display
    return 1
  fi
  export DISPLAY=":${number}"
  local i
  for i in $(seq 1 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "Xvfb on ${DISPLAY} does not answer" >&2
  stop_virtual_display
  return 1
}

stop_virtual_display() {
  if [ -n "${ROLLWISP_XVFB_PID:-}" ]; then
    kill "$ROLLWISP_XVFB_PID" 2>/dev/null || true
    wait "$ROLLWISP_XVFB_PID" 2>/dev/null || true
    ROLLWISP_XVFB_PID=""
  fi
}

# Prints the id of the program's window (titled Rollwisp) once it is there; fails when the
# process of the given id ends first or the given tenths of a second go by.
find_program_window() {
  local pid=$1 tenths=$2 window _
  for _ in $(seq 1 "$tenths"); do
    window=$(xdotool search --name '^Rollwisp$' 2>/dev/null | head -n 1)
    if [ -n "$window" ]; then
      echo "$window"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
