#!/usr/bin/env bash
# kr.exe under Wine on a private virtual X server, used as a player would: wait for its
# window, type a history, read a list back through its context menu (Select All, Copy) and
# the X clipboard, paste a battle page from the X clipboard with Ctrl+V, and check the title
# and the list again; a screenshot of the window is saved, then File > Exit ends kr.
#   real_window.sh SCREENSHOT PAGE KR_COMMAND... -- KR_ANALYZE_COMMAND...
# The lists are checked against what kr-analyze.exe reports for the same histories.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine_x11.sh
source "$here/wine_x11.sh"
kr_require_tools Xvfb xauth mcookie xdotool xprop xclip xwininfo python3
kr_run_in_xvfb "$@"

shot=${1:?usage: real_window.sh SCREENSHOT PAGE KR_COMMAND... -- KR_ANALYZE_COMMAND...}
page=${2:?usage: real_window.sh SCREENSHOT PAGE KR_COMMAND... -- KR_ANALYZE_COMMAND...}
shift 2
kr=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do kr+=("$1"); shift; done
shift
analyze=("$@")

win=
# The window in its frame, from the screen's file, into $shot.
screenshot() { kr_screenshot "$win" "$KR_IN_XVFB/Xvfb_screen0" "$shot"; }

fail() {
  echo "FAIL: $*"
  [ -n "$win" ] && screenshot && echo "the window at the failure: $shot"
  exit 1
}

# The left hand's Next Spells as kr-analyze.exe gives them, one line each.
expected_left_next() {
  "${analyze[@]}" --json "$@" | python3 -c '
import json, sys
print("".join(entry["line"] for entry in json.load(sys.stdin)["left"]["next"]), end="")'
}

# The text of the left Next Spells list, through its context menu and the clipboard.
copied_left_next() {
  local width height
  eval "$(xdotool getwindowgeometry --shell "$win")"
  width=$WIDTH height=$HEIGHT
  # Halfway down, on the left: inside the left hand's Next Spells in any size of window.
  local x=$((width / 8)) y=$((height / 2))
  printf '' | xclip -selection clipboard -i >/dev/null 2>&1
  xdotool mousemove --window "$win" "$x" "$y" click 3 && sleep 1
  xdotool key Up Return && sleep 0.5  # the last item: Select All
  xdotool mousemove --window "$win" "$x" "$y" click 3 && sleep 1
  xdotool key c && sleep 0.5  # &Copy
  local text=
  for _ in $(seq 20); do
    text=$(timeout 1 xclip -o -selection clipboard 2>/dev/null | tr -d '\r')
    [ -n "$text" ] && break
    sleep 0.25
  done
  printf '%s' "$text"
}

trap 'kr_end_wine "${kr[@]}"' EXIT
kr_begin_wine "${kr[@]}"
kr_start_window_manager || exit 1
QT_QPA_PLATFORM=windows "${kr[@]}" &
pid=$!
clip=
trap 'kill $pid $wm $clip 2>/dev/null; kr_end_wine "${kr[@]}"' EXIT

title="kr - KR Standard spell book"
kr_wait_for_window "$title" "$pid" || fail "no window titled '$title'"
echo "ok   the window '$title' shows"
kr_activate "$win"
sleep 1

# The left field holds "B" and has the focus.
xdotool key End && xdotool type --delay 80 WFP && sleep 1
expected=$(expected_left_next BWFP B | tr -d '\r')
[ -n "$expected" ] || fail "kr-analyze.exe gave no Next Spells for BWFP"
got=$(copied_left_next)
[ "$got" = "$expected" ] || fail "after typing WFP the left Next Spells show
$got
instead of
$expected"
echo "ok   typed BWFP: the left Next Spells are kr-analyze's $(printf '%s\n' "$expected" | wc -l) lines"

# In the foreground of its own job, so that it can be ended with the test.
xclip -quiet -selection clipboard -i "$page" >/dev/null 2>&1 &
clip=$!
sleep 0.5
kr_activate "$win"
xdotool key ctrl+v
pasted="kr - Custom (#812) spell book"
shown=$(kr_wait_title "$win" "$pasted" 10 "$pid") || shown=$(xdotool getwindowname "$win")
[ "$shown" = "$pasted" ] || fail "after Ctrl+V the title is '$shown', not '$pasted'"
echo "ok   Ctrl+V with the battle page: the title is '$pasted'"
sleep 0.5

# One more gesture on the pasted left history: the lists now come from the page's book.
book_only="$KR_IN_XVFB/book-only.txt"
sed '/^Gestures/,$d' "$page" >"$book_only"
histories=$("${analyze[@]}" --json --page "$page" | python3 -c '
import json, sys
page = json.load(sys.stdin)
print(page["left"]["history"] + "W")
print(page["right"]["history"])')
left=$(sed -n 1p <<<"$histories")
right=$(sed -n 2p <<<"$histories")
# View > Gesture Count on and off again: each lays the panel out, which takes the focus out
# of the list and back to the left field.
xdotool key --delay 400 alt+v g alt+v g && sleep 0.5
xdotool key End && xdotool type --delay 80 W && sleep 1
expected=$(expected_left_next --page "$book_only" -- "$left" "$right" | tr -d '\r')
[ -n "$expected" ] || fail "kr-analyze.exe gave no Next Spells for $left with the page's book"
screenshot || fail "no screenshot"
echo "ok   screenshot $shot"
got=$(copied_left_next)
[ "$got" = "$expected" ] || fail "after typing W on the pasted history the left Next Spells show
$got
instead of
$expected"
echo "ok   typed W on the pasted $left: the left Next Spells are kr-analyze's with the page's book"

kr_exit_through_menu "$win" "$pid"
status=$?
trap 'kill $wm $clip 2>/dev/null; kr_end_wine "${kr[@]}"' EXIT
[ "$status" -eq 0 ] || fail "File > Exit: kr.exe ended with status $status (124: not at all)"
echo "ok   File > Exit ended kr.exe"
