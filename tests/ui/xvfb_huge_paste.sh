#!/usr/bin/env bash
# Hostile pages pasted through the real clipboard: a book number longer than the X server
# takes in one request, then histories of a million turns. kr keeps running, keeps the
# typed history the first page does not replace, takes the end of the long ones, and is idle
# after.
#   xvfb_huge_paste.sh path/to/kr
set -u
kr=${1:?usage: xvfb_huge_paste.sh path/to/kr}
helpers="$(cd "$(dirname "$0")" && pwd)/x11_helpers.sh"
source "$helpers"
kr_require_tools Xvfb xauth mcookie xdotool xclip

# shellcheck disable=SC2016  # expanded by the inner shell
kr_xvfb_run "-screen 0 800x600x24" env KR="$kr" HELPERS="$helpers" bash -c '
  set -u
  source "$HELPERS"
  kr_start "$KR" || exit 1
  work=$(mktemp -d)
  trap "kill $pid 2>/dev/null; rm -rf $work" EXIT
  timeout 10 xdotool windowfocus --sync "$win" || exit 1

  # Both fields start as "B"; Tab moves to the other field, selecting all of it.
  xdotool type --delay 20 "WFP" && xdotool key Tab End && xdotool type --delay 20 "SD" || exit 1

  { printf "Spellbook for Game "; head -c 17000000 /dev/zero | tr "\0" 7
    printf "\r\nSD Magic Missile\r\nGestures\r\nRight: P P S\r\n"; } > "$work/number.txt"
  kr_paste "$work/number.txt" "$win" || exit 1
  title=$(kr_wait_title "$win" "kr - Custom (#7" 60 "$pid") || { kr_running "$pid"; echo "the page was not taken"; exit 1; }
  expected="kr - Custom (#$(printf "7%.0s" $(seq 191))… spell book"
  if [ "$title" != "$expected" ]; then echo "title is \"${title:0:300}\""; exit 1; fi
  kr_running "$pid" || exit 1
  right=$(kr_field_text) || exit 1
  xdotool key shift+Tab || exit 1
  left=$(kr_field_text) || exit 1
  # The right-hand key ends the page: the whole page came through.
  if [ "$left $right" != "BWFP PPS" ]; then echo "histories are \"$left\" and \"$right\""; exit 1; fi
  echo "a 17 MB book number gives a cut title; the typed history stays"

  { printf "Spellbook for Game 5\r\nSD Magic Missile\r\nGestures\r\nLeft: "
    head -c 999999 /dev/zero | tr "\0" W; printf "S\r\nRight: "
    head -c 1000000 /dev/zero | tr "\0" P; printf "\r\n"; } > "$work/histories.txt"
  kr_paste "$work/histories.txt" "$win" || exit 1
  kr_wait_title "$win" "kr - Custom (#5) spell book" 60 "$pid" >/dev/null || { kr_running "$pid"; echo "the second page was not taken"; exit 1; }
  kr_running "$pid" || exit 1
  left=$(kr_field_text) || exit 1
  case "$left" in
    *WWWWS) ;;
    *) echo "the left field does not end as the page: \"${left: -20}\""; exit 1 ;;
  esac
  if [ ${#left} -ge 1000000 ]; then echo "the left field holds all ${#left} characters"; exit 1; fi
  # Once the paste is handled, nothing happens and nothing may burn the processor.
  sleep 1
  busy=$(kr_cpu_percent "$pid" 3)
  if [ "$busy" -gt 10 ]; then echo "kr used $busy% of a core for 3 s after the paste"; exit 1; fi
  echo "a million-turn page leaves the field with its last ${#left} characters; kr idles at $busy%"
'
