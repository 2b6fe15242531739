#!/usr/bin/env bash
# Another program holds the clipboard and answers as MODE says (see clipboard_owner.cpp).
# silent, trickle, endless: each Ctrl+V, the Paste keys F18 and XF86Paste and the history
# field's context menu give kr back within 2.5 s and change nothing, and kr's memory stays
# under its bound; then a page put on the clipboard pastes as always, by those keys and the
# context menu's Paste too.
# text-only: the page, offered only as Latin-1 TEXT in pieces with one that is no text, pastes.
# html: the page as a browser's HTML, offered only as text/html, pastes as its text.
#   xvfb_clipboard_owner.sh path/to/kr path/to/clipboard_owner MODE path/to/battle812.txt
set -u
usage="usage: xvfb_clipboard_owner.sh path/to/kr path/to/clipboard_owner MODE page.txt"
kr=${1:?$usage}
owner=${2:?$usage}
mode=${3:?$usage}
page=${4:?$usage}
helpers="$(cd "$(dirname "$0")" && pwd)/x11_helpers.sh"
source "$helpers"
kr_require_tools Xvfb xauth mcookie xdotool xclip

# shellcheck disable=SC2016  # expanded by the inner shell
kr_xvfb_run "-screen 0 800x600x24" env KR="$kr" OWNER="$owner" MODE="$mode" PAGE="$page" HELPERS="$helpers" bash -c '
  set -u
  source "$HELPERS"
  kr_start "$KR" || exit 1
  work=$(mktemp -d)
  trap "kill \$pid \${OWNER_PID:-} 2>/dev/null; rm -rf $work" EXIT
  # The page with a Latin-1 letter in its left history, for the owner that offers only TEXT.
  LC_ALL=C sed "s/Left: W F P S D/& $(printf "\xe9")/" "$PAGE" > "$work/latin1.txt"
  # The same as HTML, a line break at each of its lines, for the owner that offers only HTML.
  { echo "<html><body><p>"; sed "s/\r\$/<br>/" "$work/latin1.txt" | iconv -f LATIN1 -t UTF-8
    echo "</p></body></html>"; } > "$work/page.html"
  offered=$work/latin1.txt
  [ "$MODE" = html ] && offered=$work/page.html
  coproc OWNER { exec "$OWNER" "$MODE" "$offered"; }
  read -r -t 10 held <&"${OWNER[0]}"
  if [ "${held:-}" != owner ]; then echo "the $MODE owner did not take the clipboard"; exit 1; fi
  timeout 10 xdotool windowfocus --sync "$win" || exit 1

  if [ "$MODE" = text-only ] || [ "$MODE" = html ]; then
    xdotool key ctrl+v || exit 1
    kr_wait_title "$win" "kr - Custom (#812) spell book" 10 "$pid" >/dev/null || {
      kr_running "$pid"; echo "the $MODE page was not pasted: $(xdotool getwindowname "$win")"; exit 1; }
    left=$(kr_wait_field "WFPSDé" 10) || { echo "the left field is \"$left\""; exit 1; }
    # The right hand ends the page: the piece that is no text did not end it.
    xdotool key Tab || exit 1
    right=$(kr_wait_field "->P?P" 10) || { echo "the right field is \"$right\""; exit 1; }
    echo "a page offered only as $MODE, in pieces, pastes whole"
    exit 0
  fi

  # The field'"'"'s context menu is a window of its own.
  shown() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
  windows=$(shown)
  menu_key() {
    xdotool key Menu || return 1
    for _ in $(seq 100); do [ "$(shown)" -gt "$windows" ] && break; sleep 0.02; done
    [ "$(shown)" -gt "$windows" ] || { echo "the field'"'"'s context menu did not show"; return 1; }
    xdotool key "$1"
  }

  # kr answers again once the field shows the key typed after the paste: the history as it
  # was, and the key.
  expected=B
  for paste in ctrl+v ctrl+v F18 XF86Paste menu; do
    expected="${expected}W"
    start=$(date +%s%N)
    if [ "$paste" = menu ]; then
      menu_key Escape || exit 1
    else
      xdotool key "$paste" || exit 1
    fi
    xdotool type W || exit 1
    # Each look at the field is bounded: an owner that does not answer must not hold the
    # test either.
    waited=$(kr_ms_until_field "$expected" "$start" "$pid") || { echo "after $paste $waited"; exit 1; }
    if [ "$waited" -gt 2500 ]; then echo "$paste held kr for $waited ms"; exit 1; fi
    title=$(xdotool getwindowname "$win")
    if [ "$title" != "kr - KR Standard spell book" ]; then echo "$paste changed the title: $title"; exit 1; fi
    echo "$paste with the $MODE clipboard owner returned within $waited ms"
  done
  # Whatever the owner sends, the read keeps at most the 256 MiB a page may hold, and that
  # only for a moment twice, besides the program itself.
  peak=$(awk "/VmHWM/ {print int(\$2 / 1024)}" "/proc/$pid/status")
  if [ "$peak" -ge 640 ]; then echo "kr took $peak MiB"; exit 1; fi
  echo "kr took at most $peak MiB"

  kr_paste "$PAGE" "$win" || exit 1
  kr_wait_title "$win" "kr - Custom (#812) spell book" 10 "$pid" >/dev/null || { echo "the page was not pasted"; exit 1; }
  left=$(kr_wait_field WFPSD 10) || { echo "the left field is \"$left\""; exit 1; }
  echo "a page on the clipboard pastes as before"
  # The other ways to paste import the page too, and put none of its text into the field.
  for paste in F18 XF86Paste menu; do
    xdotool key ctrl+a && xdotool type SS || exit 1
    kr_wait_field SS 10 >/dev/null || { echo "the field did not take the keys"; exit 1; }
    if [ "$paste" = menu ]; then menu_key p || exit 1; else xdotool key "$paste" || exit 1; fi
    left=$(kr_wait_field WFPSD 10) || { echo "after $paste the left field is \"$left\""; exit 1; }
    echo "$paste pastes the page"
  done
'
