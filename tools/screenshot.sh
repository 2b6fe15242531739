#!/usr/bin/env bash
# Draws docs/screenshot.png: the window on a virtual X server with both views on and a few
# gestures typed. Needs Xvfb, xdotool, xwininfo and python3; run after a build.
#   tools/screenshot.sh [path/to/kr] [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
kr=$(realpath "${1:-build/ui/kr}")
out=$(realpath -m "${2:-docs/screenshot.png}")
helpers="$PWD/tests/ui/x11_helpers.sh"
for tool in Xvfb xauth mcookie xdotool xwininfo python3; do
  command -v "$tool" >/dev/null || { echo "screenshot.sh: $tool is missing" >&2; exit 1; }
done
mkdir -p "$(dirname "$out")"
# The virtual screen is kept in a file, from which the window's frame is cut.
fb=$(mktemp -d)
trap 'rm -rf "$fb"' EXIT

# shellcheck disable=SC2016  # expanded by the inner shell
source "$helpers"
kr_xvfb_run "-screen 0 800x600x24 -fbdir $fb" env KR="$kr" OUT="$out" HELPERS="$helpers" \
  FB="$fb" bash -c '
  set -euo pipefail
  source "$HELPERS"
  # A window manager, where there is one, draws the title bar and the frame.
  kr_start_window_manager
  QT_QPA_PLATFORM=xcb "$KR" &
  pid=$!
  trap "kill $pid $wm 2>/dev/null || true" EXIT
  win=$(timeout 20 xdotool search --sync --name "^kr - KR Standard spell book$" | head -n1)
  timeout 10 xdotool windowfocus --sync "$win"
  sleep 0.5
  # Both views on, through the View menu mnemonics.
  xdotool key --delay 150 alt+v g
  xdotool key --delay 150 alt+v f
  sleep 0.3
  # The left field has the focus and holds "B"; Tab goes to the right one.
  xdotool key End
  xdotool type --delay 60 "WF?"
  xdotool key Tab End
  xdotool type --delay 60 SSD
  sleep 0.5
  kr_screenshot "$win" "$FB/Xvfb_screen0" "$OUT"
'
echo "wrote $out"
