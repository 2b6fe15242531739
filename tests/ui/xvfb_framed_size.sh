#!/usr/bin/env bash
# Under a real window manager the start-up size counts the manager's frame: the framed
# window is 640 by 400 pixels at a font whose lines are at most 13 pixels high. (Larger fonts
# give larger windows: test_startup_size.)
#   xvfb_framed_size.sh path/to/kr
set -u
kr=${1:?usage: xvfb_framed_size.sh path/to/kr}
helpers="$(cd "$(dirname "$0")" && pwd)/x11_helpers.sh"
source "$helpers"
kr_require_tools xvfb-run xdotool xwininfo openbox

# shellcheck disable=SC2016  # expanded by the inner shell
exec xvfb-run -a -s "-screen 0 900x700x24" env KR="$kr" HELPERS="$helpers" bash -c '
  set -u
  source "$HELPERS"
  openbox >/dev/null 2>&1 &
  wm=$!
  pid=
  trap "kill \$pid $wm 2>/dev/null" EXIT
  QT_FONT_DPI=72 QT_ENABLE_HIGHDPI_SCALING=0 QT_QPA_PLATFORM=xcb "$KR" &
  pid=$!
  win=$(timeout 30 xdotool search --sync --name "^kr - KR Standard spell book\$" | head -n1)
  if [ -z "$win" ]; then echo "no kr window"; exit 1; fi
  # Framed, then sized to fit its frame: both come a moment after the window shows.
  for _ in $(seq 100); do
    size=$(kr_size "$(kr_frame_of "$win")")
    [ "$size" = "640x400" ] && break
    sleep 0.1
  done
  if [ "$size" != "640x400" ]; then echo "framed window is $size, not 640x400"; exit 1; fi
  echo "framed window is 640x400"
'
