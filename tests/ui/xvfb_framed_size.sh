#!/usr/bin/env bash
# Under a real window manager the start-up size counts the manager's frame: the framed
# window is 640 by 400 pixels.
#   xvfb_framed_size.sh path/to/kr
set -u
kr=${1:?usage: xvfb_framed_size.sh path/to/kr}
for tool in xvfb-run xdotool xwininfo openbox; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

# shellcheck disable=SC2016  # expanded by the inner shell
exec xvfb-run -a -s "-screen 0 900x700x24" env KR="$kr" bash -c '
  set -u
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  QT_QPA_PLATFORM=xcb "$KR" &
  pid=$!
  trap "kill $pid $wm 2>/dev/null" EXIT
  win=$(timeout 30 xdotool search --sync --name "^kr - KR Standard spell book\$" | head -n1)
  if [ -z "$win" ]; then echo "no kr window"; exit 1; fi
  sleep 1
  # Climb to the window that the manager placed on the root: the frame.
  root=$(xwininfo -root | sed -n "s/.*Window id: \(0x[0-9a-f]*\).*/\1/p")
  frame=$(printf "0x%x" "$win")
  for _ in $(seq 10); do
    parent=$(xwininfo -children -id "$frame" | sed -n "s/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p")
    [ "$parent" = "$root" ] && break
    frame=$parent
  done
  size=$(xwininfo -id "$frame" | awk "/Width:/ {w=\$2} /Height:/ {h=\$2} END {print w \"x\" h}")
  if [ "$size" != "640x400" ]; then echo "framed window is $size, not 640x400"; exit 1; fi
  echo "framed window is 640x400"
'
