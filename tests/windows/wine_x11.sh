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
  kr_xvfb_run "-screen 0 1024x768x24 -fbdir $fb" env KR_IN_XVFB="$fb" "$0" "$@"
  status=$?
  rm -rf "$fb"
  exit "$status"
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

# Sets $wine to the emulator's command ($@: cmake/wine-run.sh with its options and Wine's
# loader) without its DLL paths, so that installed programs find everything in their own folder
# or fail, and $prefix to its Wine prefix.
kr_installed_wine() {
  local word
  wine=()
  prefix=
  for word in "$@"; do
    case "$word" in
      --path=*) ;;
      --prefix=*) prefix=${word#--prefix=}; wine+=("$word") ;;
      *) wine+=("$word") ;;
    esac
  done
}

# The Wine server of the prefix that the command $@ (wine-run.sh, its options, the loader,
# the program and its arguments) runs in, through cmake/wine-server.sh: kr_begin_wine starts
# one for this test, kr_end_wine ends it with its programs, among them the desktop process
# that would stay on this X server, which goes away with the test.
kr_begin_wine() { kr_wine_server start "$@"; }
kr_end_wine() { kr_wine_server stop "$@"; }

kr_wine_server() {
  local action=$1 word prefix='' loader=''
  shift
  for word in "$@"; do
    case "$word" in
      --prefix=*) prefix=${word#--prefix=} ;;
      */wine64 | */wine) loader=$word; break ;;
    esac
  done
  [ -n "$prefix" ] && [ -n "$loader" ] || return 0
  "$here/../../cmake/wine-server.sh" "$action" "$prefix" "$loader"
}
