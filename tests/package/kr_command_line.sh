#!/usr/bin/env bash
# kr's command line with no display at all: help, version, the toolkit's options and usage
# errors answer without a window; a plain start with a toolkit option opens one.
#   kr_command_line.sh path/to/kr version
set -u
kr=$1 version=$2
source "$(cd "$(dirname "$0")" && pwd)/check_lib.sh"
# With the xcb platform and no display, making a window aborts the program.

# arguments | status | stdout (glob) | stderr (glob)
cases=(
  "--version|0|kr $version|"
  "-v|0|kr $version|"
  "-platform offscreen --version|0|kr $version|"
  "-style Fusion --version|0|kr $version|"
  "-style=Fusion -v|0|kr $version|"
  "--style Fusion -reverse --version|0|kr $version|"
  "--help|0|Usage: *kr \[options\]*-platform*--help*--version*|"
  "-h|0|Usage: *kr \[options\]*|"
  "--frobnicate|2||kr: Unknown option 'frobnicate'.*Usage: *kr \[options\]"
  "-x --version|2||kr: Unknown option 'x'.*Usage: *"
  "-style|2||kr: Missing value after '-style'.*Usage: *"
  "battle812.txt|2||kr: Unexpected argument 'battle812.txt'.*Usage: *"
)
for case in "${cases[@]}"; do
  IFS='|' read -r args want_status want_out want_err <<<"$case"
  err_file=$(mktemp)
  # shellcheck disable=SC2086  # the arguments are split on purpose
  out=$(nodisplay "$kr" $args 2>"$err_file")
  status=$?
  err=$(<"$err_file")
  rm -f "$err_file"
  # An empty expectation means the stream must be empty.
  # shellcheck disable=SC2053  # the expectations are patterns
  if [ "$status" != "$want_status" ] || [[ "$out" != $want_out ]] || [[ "$err" != $want_err ]]; then
    fail "kr $args: status $status (want $want_status)"$'\n'"stdout: $out"$'\n'"stderr: $err"
  fi
done

# A version that cannot be written is an error, not a silent success.
err=$(nodisplay "$kr" --version 2>&1 >/dev/full)
status=$?
[ "$status" -eq 1 ] && [[ "$err" == *"kr: cannot write"* ]] ||
  fail "kr --version >/dev/full: status $status, stderr '$err'"

# -platform reaches the toolkit: with it kr opens its window offscreen and keeps running
# instead of aborting for want of a display.
# Started without the shell function, so that $! is kr itself (env becomes kr) and the kill
# below reaches it.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$kr" -platform offscreen >/dev/null 2>&1 &
pid=$!
sleep 2
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  wait "$pid" 2>/dev/null
else
  wait "$pid"
  fail "kr -platform offscreen ended with status $? instead of running"
fi

kr_finish "kr's command line answers without a display"
