#!/usr/bin/env bash
# Another program holds the clipboard and never answers: Ctrl+V gives up within about a
# second and changes nothing; afterwards a page put on the clipboard pastes as always.
#   xvfb_silent_owner.sh path/to/kr path/to/silent_clipboard_owner path/to/page.txt
set -u
kr=${1:?usage: xvfb_silent_owner.sh path/to/kr path/to/silent_clipboard_owner page.txt}
owner=${2:?the silent clipboard owner is missing}
page=${3:?the page is missing}
helpers="$(cd "$(dirname "$0")" && pwd)/x11_helpers.sh"
source "$helpers"
kr_require_tools xvfb-run xdotool xclip

# shellcheck disable=SC2016  # expanded by the inner shell
exec xvfb-run -a -s "-screen 0 800x600x24" env KR="$kr" OWNER="$owner" PAGE="$page" HELPERS="$helpers" bash -c '
  set -u
  source "$HELPERS"
  kr_start "$KR" || exit 1
  coproc SILENT { exec "$OWNER"; }
  trap "kill $pid $SILENT_PID 2>/dev/null" EXIT
  read -r -t 10 held <&"${SILENT[0]}"
  if [ "${held:-}" != owner ]; then echo "the silent owner did not take the clipboard"; exit 1; fi
  timeout 10 xdotool windowfocus --sync "$win" || exit 1

  # kr answers again once the field shows the key typed after Ctrl+V.
  start=$(date +%s%N)
  xdotool key ctrl+v && xdotool type W && xdotool key Home shift+End || exit 1
  # Polled for at most five seconds, each read bounded: an owner that does not answer must
  # not hold the test either.
  while :; do
    [ "$(timeout 1 xclip -o -selection primary 2>/dev/null)" = BW ] && break
    [ $((($(date +%s%N) - start) / 1000000)) -gt 5000 ] && break
    sleep 0.05
  done
  waited=$((($(date +%s%N) - start) / 1000000))
  kr_running "$pid" || exit 1
  if [ "$waited" -gt 2000 ]; then echo "Ctrl+V held kr for $waited ms"; exit 1; fi
  title=$(xdotool getwindowname "$win")
  if [ "$title" != "kr - KR Standard spell book" ]; then echo "the paste changed the title: $title"; exit 1; fi
  echo "Ctrl+V with a silent clipboard owner returned within $waited ms"

  kr_paste "$PAGE" "$win" || exit 1
  kr_wait_title "$win" "kr - Custom (#812) spell book" 10 "$pid" >/dev/null || { echo "the page was not pasted"; exit 1; }
  left=$(kr_field_text) || exit 1
  if [ "$left" != WFPSD ]; then echo "the left field is \"$left\""; exit 1; fi
  echo "a page on the clipboard pastes as before"
'
