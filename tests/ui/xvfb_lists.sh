#!/usr/bin/env bash
# The spell lists in a real window on a virtual X server: a selection dragged with the mouse
# and copied through the context menu, and the colours on screen in a light and a dark
# palette. Screenshots go to DIR when one is given.
#   xvfb_lists.sh path/to/list_window [DIR]
set -u
harness=${1:?usage: xvfb_lists.sh path/to/list_window [DIR]}
shots=${2:-}
source "$(dirname "$0")/x11_helpers.sh"
kr_require_tools Xvfb xauth mcookie xdotool xclip

# shellcheck disable=SC2016  # expanded by the inner shell
kr_xvfb_run "-screen 0 800x600x24" env HARNESS="$harness" SHOTS="$shots" bash -c '
  set -u
  work=$(mktemp -d)
  shots=${SHOTS:-$work}
  mkdir -p "$shots"
  mkfifo "$work/in"
  QT_QPA_PLATFORM=xcb "$HARNESS" <"$work/in" >"$work/out" 2>"$work/err" &
  pid=$!
  exec 3>"$work/in"
  trap "kill $pid 2>/dev/null; rm -rf $work" EXIT
  fail() { echo "$*"; cat "$work/err"; exit 1; }
  # Sends a command and prints its answer, the next line of output.
  ask() {
    local answer=$(($(wc -l <"$work/out") + 1))
    echo "$1" >&3
    for _ in $(seq 100); do
      [ "$(wc -l <"$work/out")" -ge "$answer" ] && break
      sleep 0.05
    done
    sed -n "${answer}p" "$work/out"
  }

  win=$(timeout 30 xdotool search --sync --name "^kr - KR Standard spell book\$" | head -n1)
  [ -n "$win" ] || fail "no window"
  timeout 10 xdotool windowfocus --sync "$win" || fail "no focus"
  sleep 0.5

  read -r _ x y w h <<<"$(ask "where rightNextList")"
  [ "${h:-0}" -gt 40 ] || fail "the right list is not shown: $x $y $w $h"
  text=$(ask "text rightNextList")
  [ -n "$text" ] || fail "the right list is empty"

  # Drag from the start of the first line to the middle of the third, then Copy from the
  # context menu ("&Copy": the C key).
  xdotool mousemove $((x + 5)) $((y + 6)) mousedown 1 \
    mousemove $((x + 60)) $((y + 20)) mousemove $((x + 90)) $((y + 36)) mouseup 1
  sleep 0.3
  primary=$(timeout 5 xclip -o -selection primary 2>/dev/null)
  echo "before" | xclip -i -selection clipboard
  xdotool click 3
  sleep 0.5
  xdotool key c
  sleep 0.5
  copied=$(timeout 5 xclip -o -selection clipboard)
  lines=$(printf "%s\n" "$copied" | wc -l)
  [ "$lines" -eq 3 ] || fail "copied $lines lines: \"$copied\""
  case "|$text" in *"|$(printf "%s" "$copied" | tr "\n" "|")"*) ;;
    *) fail "\"$copied\" is not the start of lines of \"$text\"" ;; esac
  [ "$primary" = "$copied" ] || fail "the primary selection holds \"$primary\""

  look=$(ask "look rightNextList $shots/lists-light.png")
  [ "$look" = "look ok" ] || fail "light: $look"
  [ "$(ask dark)" = "dark" ] || fail "no dark palette"
  sleep 0.5
  look=$(ask "look rightNextList $shots/lists-dark.png")
  [ "$look" = "look ok" ] || fail "dark: $look"
  echo quit >&3
  wait "$pid" || fail "the window ended with status $?"
  trap "rm -rf $work" EXIT
  echo "selected and copied $lines lines; light and dark lists look right"
'
