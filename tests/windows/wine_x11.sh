# shellcheck shell=bash
# Shell helpers for the tests that show kr.exe on a private virtual X server; sourced, not
# run. Needs $here (the directory of the sourcing script).
source "$here/../ui/x11_helpers.sh"

# Runs the sourcing script again inside its own Xvfb, whose screen is also a file (for the
# screenshots: $KR_IN_XVFB/Xvfb_screen0), and exits with its status. Returns at once when
# already inside.
kr_run_in_xvfb() {
  [ -n "${KR_IN_XVFB:-}" ] && return 0
  local fb status
  fb=$(mktemp -d)
  xvfb-run -a -s "-screen 0 1024x768x24 -fbdir $fb" env KR_IN_XVFB="$fb" "$0" "$@"
  status=$?
  rm -rf "$fb"
  exit "$status"
}

# Starts a window manager when there is one, for the frame and the focus; sets $wm.
kr_start_window_manager() {
  wm=
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    wm=$!
  fi
}

# Waits for the window titled $1 of process $2; sets $win, or returns 1.
kr_wait_for_window() {
  win=
  for _ in $(seq 180); do
    win=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$win" ] && return 0
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.5
  done
  return 1
}

kr_activate() { timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null || timeout 10 xdotool windowfocus --sync "$1"; }

# Ends kr through File > Exit in window $1 and waits for process $2: returns its status,
# or 124 when it does not end.
kr_exit_through_menu() {
  kr_activate "$1"
  xdotool key --delay 300 alt+f x
  for _ in $(seq 50); do kill -0 "$2" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$2" 2>/dev/null && return 124
  wait "$2"
}

# Ends the Wine session that the command $@ (wine-run.sh, its options, the loader, ...)
# runs in: its desktop process would stay on this X server, which goes away with the test.
kr_end_wine() {
  local word prefix='' loader=''
  for word in "$@"; do
    case "$word" in
      --prefix=*) prefix=${word#--prefix=} ;;
      */wine64 | */wine) loader=$word ;;
    esac
  done
  [ -n "$prefix" ] && [ -n "$loader" ] || return 0
  local server
  server=$(dirname "$loader")/wineserver
  [ -x "$server" ] || server=wineserver
  WINEPREFIX=$prefix "$server" -k 2>/dev/null
  WINEPREFIX=$prefix "$server" -w 2>/dev/null
}
