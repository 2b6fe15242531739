#!/usr/bin/env bash
# kr.exe's command line as Windows users meet it, started without a console and with no
# redirected output (cmd's start /wait): the version (--version, -V, -v), the help (--help,
# /?, -?) and a usage error each show their text in a message box titled "kr" (its text read
# back from Wine's trace of the texts that windows are given), the help's lines whole for the
# box to wrap and the program named kr.exe, not by its path; and kr ends with the status of
# the text once the box is closed.
#   message_box.sh VERSION EMULATOR... KR_EXE
set -u
# The arguments are split into words, "/?" among them, without taking them for file patterns.
set -f
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine_x11.sh
source "$here/wine_x11.sh"
kr_require_tools Xvfb xauth mcookie xdotool
kr_run_in_xvfb "$@"

version=${1:?usage: message_box.sh VERSION EMULATOR... KR_EXE}
shift
wine=("${@:1:$#-1}")
kr=${*: -1}
# Its Windows name, on Wine's drive for the Unix root: start takes a leading "/" for a switch.
kr_exe="Z:${kr//\//\\}"
trap 'kr_end_wine "${wine[@]}"' EXIT
kr_begin_wine "${wine[@]}"
# No window manager: the one of the other tests closes every message box after the first.
fail() { echo "FAIL: $*"; exit 1; }

# arguments | status | text (glob)
help="Usage: kr.exe \[options\] \[FILE\]*STYLE, work as well.*--version*"
cases=(
  "--version|0|kr $version"
  "-V|0|kr $version"
  "-v|0|kr $version"
  "--help|0|$help"
  "/?|0|$help"
  "-?|0|$help"
  "--frobnicate|2|kr: Unknown option 'frobnicate'.*Usage: kr.exe \[options\] \[FILE\]"
)
trace=$(mktemp)
trap 'kr_end_wine "${wine[@]}"; rm -f "$trace"' EXIT
# The texts given to windows so far, as Wine traces them: L"..." with \n for a new line, and
# "..." after the first few hundred characters.
texts() {
  sed -n 's/.*:trace:win:set_window_text L"\(.*\)"\(\.\.\.\)\{0,1\}$/\1/p' "$trace" |
    sed 's/\\n/\n/g'
}
for case in "${cases[@]}"; do
  IFS='|' read -r args want_status want_text <<<"$case"
  # shellcheck disable=SC2086  # the arguments are split on purpose
  WINEDEBUG=trace+win "${wine[@]}" start /wait "$kr_exe" $args </dev/null >/dev/null 2>"$trace" &
  pid=$!
  if ! kr_wait_for_window kr "$pid"; then
    wait "$pid"
    fail "kr $args: no message box titled 'kr' (status $?): $(grep -av ':trace:' "$trace" | head -5)"
  fi
  # The box is titled before it is given its text.
  shown=
  for _ in $(seq 50); do
    # shellcheck disable=SC2053  # the expectation is a pattern
    [[ "$(texts)" == *$want_text* ]] && shown=1 && break
    sleep 0.2
  done
  [ -n "$shown" ] || fail "kr $args: the message box's texts are
$(texts)"
  xdotool key --window "$win" Return
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$pid" 2>/dev/null && fail "kr $args: still running after its message box was closed"
  wait "$pid"
  status=$?
  [ "$status" -eq "$want_status" ] || fail "kr $args: status $status, not $want_status"
  echo "ok   kr $args: a message box saying '$(texts | grep -m1 "${want_text%%\**}")', status $status"
done
