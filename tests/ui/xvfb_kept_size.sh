#!/usr/bin/env bash
# Without a window manager no frame is ever reported; a size given to the window after
# start-up still stays when the window then moves. kr runs at a font whose lines are at most
# 13 pixels high, where it starts at exactly 640 by 400.
#   xvfb_kept_size.sh path/to/kr
set -u
kr=${1:?usage: xvfb_kept_size.sh path/to/kr}
helpers="$(cd "$(dirname "$0")" && pwd)/x11_helpers.sh"
source "$helpers"
kr_require_tools Xvfb xauth mcookie xdotool xwininfo

# shellcheck disable=SC2016  # expanded by the inner shell
kr_xvfb_run "-screen 0 1024x768x24" env KR="$kr" HELPERS="$helpers" \
  QT_FONT_DPI=72 QT_ENABLE_HIGHDPI_SCALING=0 bash -c '
  set -u
  source "$HELPERS"
  kr_start "$KR" || exit 1
  trap "kill $pid 2>/dev/null" EXIT
  sleep 1
  size() { kr_size "$win"; }
  started=$(size)
  if [ "$started" != "640x400" ]; then echo "started at $started"; exit 1; fi

  for step in "800 600 100 100" "500 300 40 60" "700 500 200 10"; do
    set -- $step
    xdotool windowsize "$win" "$1" "$2" || exit 1
    sleep 0.5
    xdotool windowmove "$win" "$3" "$4" || exit 1
    sleep 0.5
    now=$(size)
    if [ "$now" != "${1}x${2}" ]; then echo "sized ${1}x${2} and moved, the window is $now"; exit 1; fi
  done
  kr_running "$pid" || exit 1
  echo "sizes given after start-up stay through moves"
'
