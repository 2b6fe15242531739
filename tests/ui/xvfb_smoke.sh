#!/usr/bin/env bash
# The real program on a virtual X server: wait for its window, type gestures and the
# accelerators into it, check that it still runs, then quit it through File > Exit.
#   xvfb_smoke.sh path/to/kr
set -u
kr=${1:?usage: xvfb_smoke.sh path/to/kr}
source "$(dirname "$0")/x11_helpers.sh"
kr_require_tools Xvfb xauth mcookie xdotool

# shellcheck disable=SC2016  # expanded by the inner shell
kr_xvfb_run "-screen 0 800x600x24" env KR="$kr" bash -c '
  set -u
  QT_QPA_PLATFORM=xcb "$KR" &
  pid=$!
  trap "kill $pid 2>/dev/null" EXIT
  title="kr - KR Standard spell book"
  win=$(timeout 30 xdotool search --sync --name "^$title\$" | head -n1)
  if [ -z "$win" ]; then echo "no window titled \"$title\""; exit 1; fi
  timeout 10 xdotool windowfocus --sync "$win" || exit 1

  xdotool type --delay 40 "WFP?sd" || exit 1
  xdotool key --delay 40 ctrl+v shift+Insert ctrl+z ctrl+x Tab End || exit 1
  xdotool type --delay 40 "SSD" || exit 1
  sleep 1
  if ! kill -0 "$pid" 2>/dev/null; then echo "kr ended while typing"; exit 1; fi
  if [ -z "$(xdotool search --name "^$title\$")" ]; then echo "the window is gone"; exit 1; fi

  xdotool key --delay 200 alt+f x
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then echo "File > Exit did not end kr"; exit 1; fi
  wait "$pid"
  status=$?
  trap - EXIT
  if [ "$status" -ne 0 ]; then echo "kr ended with status $status"; exit 1; fi
  echo "kr started, took keys and quit"
'
