#!/usr/bin/env bash
# Follow Clipboard in a real X server, used beside another program that has the focus: a page
# that program puts on the clipboard retitles kr and fills its fields without a key pressed
# in kr; text without a page, kr's own copy and, with the item off, a page change nothing; the
# page on the clipboard when the item is turned on is not taken either.
#   xvfb_follow_clipboard.sh path/to/kr path/to/battle812.txt
set -u
usage="usage: xvfb_follow_clipboard.sh path/to/kr path/to/battle812.txt"
kr=${1:?$usage}
page=${2:?$usage}
helpers="$(cd "$(dirname "$0")" && pwd)/x11_helpers.sh"
source "$helpers"
kr_require_tools Xvfb xauth mcookie xdotool xclip xmessage

# shellcheck disable=SC2016  # expanded by the inner shell
kr_xvfb_run "-screen 0 1024x768x24" env KR="$kr" PAGE="$page" HELPERS="$helpers" bash -c '
  set -u
  source "$HELPERS"
  work=$(mktemp -d)
  kr_start "$KR" || exit 1
  kr_start_other_window 300x80+700+600 || exit 1
  trap "kill $pid $other_pid 2>/dev/null; rm -rf $work" EXIT
  printf "Spellbook for Game 813:\r\nPSDF Charm Person\r\nGestures\r\nLeft: P S\r\nRight: W\r\n" > "$work/813.txt"
  printf "Duel 813, turn 9: no page here\r\n" > "$work/none.txt"

  # Presses keys $1 (none if empty) in kr.
  in_kr() {
    timeout 10 xdotool windowfocus --sync "$win" || return 1
    [ -z "$1" ] || xdotool key --delay 50 $1
  }
  # Waits for the focused field to show $1; fails naming it as $2.
  field_is() {
    local seen
    seen=$(kr_wait_field "$1" 10) || { echo "$2 field is \"$seen\", not \"$1\""; return 1; }
  }
  title_is() {
    local title
    title=$(xdotool getwindowname "$win")
    [ "$title" = "$1" ] || { echo "$2: the title is \"$title\""; return 1; }
  }
  elsewhere() {
    timeout 10 xdotool windowfocus --sync "$other" || return 1
    [ "$(xdotool getwindowfocus)" = "$other" ] || { echo "the other window has no focus"; return 1; }
  }

  # What kr shows is read once it has handled everything before a key: the field shows the
  # key. Off, as at every start: a page copied elsewhere changes nothing.
  elsewhere || exit 1
  kr_copy "$PAGE" || { echo "xclip did not take the clipboard"; exit 1; }
  in_kr "End W" || exit 1
  field_is BW "the left" || exit 1
  title_is "kr - KR Standard spell book" "with the item off, after a page" || exit 1
  echo "ok   off: a page copied elsewhere changes nothing"

  # On: the page already there is no new page.
  in_kr "alt+v c" || exit 1
  in_kr "End F" || exit 1
  field_is BWF "the left" || exit 1
  title_is "kr - KR Standard spell book" "after turning the item on" || exit 1
  echo "ok   on: the page on the clipboard when it was turned on is not taken"

  # A new page while the other program has the focus.
  elsewhere || exit 1
  kr_copy "$work/813.txt" || { echo "xclip did not take the clipboard"; exit 1; }
  kr_wait_title "$win" "kr - Custom (#813) spell book" 10 "$pid" >/dev/null ||
    { kr_running "$pid"; title_is "kr - Custom (#813) spell book" "after a new page"; exit 1; }
  [ "$(xdotool getwindowfocus)" = "$other" ] || { echo "kr took the focus"; exit 1; }
  in_kr "" || exit 1
  field_is PS "the left" || exit 1
  in_kr Tab || exit 1
  field_is W "the right" || exit 1
  echo "ok   a page copied elsewhere retitles kr and fills both fields, no key pressed in kr"

  # Text without a page.
  elsewhere || exit 1
  kr_copy "$work/none.txt" || { echo "xclip did not take the clipboard"; exit 1; }
  in_kr "End D" || exit 1
  field_is WD "the right" || exit 1
  title_is "kr - Custom (#813) spell book" "after text without a page" || exit 1
  in_kr shift+Tab || exit 1
  field_is PS "the left" || exit 1
  echo "ok   text without a page changes nothing"

  # kr'"'"'s own copy, from its left field, of a text with a right-hand key.
  in_kr "ctrl+a" || exit 1
  xdotool type --delay 50 "RH:SS" || exit 1
  field_is "RH:SS" "the left" || exit 1
  shown() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
  windows=$(shown)
  in_kr "ctrl+a Menu" || exit 1
  # The field'"'"'s context menu is a window of its own: its C copies once it shows.
  for _ in $(seq 100); do [ "$(shown)" -gt "$windows" ] && break; sleep 0.1; done
  [ "$(shown)" -gt "$windows" ] || { echo "the field'"'"'s context menu did not show"; exit 1; }
  xdotool key c || exit 1
  for _ in $(seq 50); do
    [ "$(timeout 1 xclip -o -selection clipboard 2>/dev/null)" = "RH:SS" ] && break
    sleep 0.1
  done
  [ "$(timeout 1 xclip -o -selection clipboard 2>/dev/null)" = "RH:SS" ] || { echo "kr did not copy its field"; exit 1; }
  in_kr "End P" || exit 1
  field_is "RH:SSP" "the left" || exit 1
  in_kr Tab || exit 1
  field_is WD "the right" || exit 1
  echo "ok   kr'"'"'s own copy is not taken"

  # Off again.
  in_kr "alt+v c" || exit 1
  elsewhere || exit 1
  kr_copy "$PAGE" || { echo "xclip did not take the clipboard"; exit 1; }
  in_kr "End S" || exit 1
  field_is WDS "the right" || exit 1
  title_is "kr - Custom (#813) spell book" "with the item off again, after a page" || exit 1
  echo "ok   off again: a page copied elsewhere changes nothing"
  kr_running "$pid"
'
