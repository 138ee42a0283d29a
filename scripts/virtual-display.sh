# Sourced: start_virtual_display starts Xvfb with a 1920x1080 screen on a free display number
# and exports DISPLAY; stop_virtual_display ends it.

start_virtual_display() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ] && continue
    Xvfb ":${n}" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    ROLLWISP_XVFB_PID=$!
    export DISPLAY=":${n}"
    local i
    for i in $(seq 1 100); do
      if xdpyinfo >/dev/null 2>&1; then
        return 0
      fi
      if ! kill -0 "$ROLLWISP_XVFB_PID" 2>/dev/null; then
        break
      fi
      sleep 0.1
    done
  done
  echo "could not start Xvfb" >&2
  return 1
}

stop_virtual_display() {
  if [ -n "${ROLLWISP_XVFB_PID:-}" ]; then
    kill "$ROLLWISP_XVFB_PID" 2>/dev/null || true
    wait "$ROLLWISP_XVFB_PID" 2>/dev/null || true
    ROLLWISP_XVFB_PID=""
  fi
}
