#!/usr/bin/env bash
# A keystroke in kr's window end to end, against a bare QLineEdit window in the same run, on
# one virtual X server: from the key sent through the X test extension to the last damage the
# program draws for it, that is the key's way in, the refresh, the paint and the flush. kr
# opens a page with both histories ending in unseen turns ("?"), so that the lists are long
# and full of guesses, and shows both views; each window gets a gesture typed and taken back
# in turn, and each figure is the median of its keys. Budgets (kr's median):
#   KR Standard                                   at most 2.5 ms
#   a book of 100,000 spells                      at most 5 ms
#   a book of 1,000,000 spells, all in progress   at most 100 ms
#   bench/keystroke.sh [build-dir] [keys]      (defaults: build, 40 keys a window and book)
# KR_COMPARE=path/to/kr measures another build of kr (an older one, say) beside it, key for
# key in the same run; its figures have no budget. Exits 1 when a budget is missed.
set -euo pipefail
build=$(realpath "${1:-$(dirname "$0")/../build}")
keys=${2:-40}
kr=$(realpath "${KR:-$build/ui/kr}")
compare=${KR_COMPARE:+$(realpath "$KR_COMPARE")}
for file in "$kr" ${compare:+"$compare"} "$build/bench/bench_bare_field" \
  "$build/bench/bench_keystroke_driver" "$build/bench/bench_page_tool"; do
  [ -x "$file" ] || { echo "keystroke.sh: $file is missing; build first (the driver needs libxtst-dev and libxdamage-dev)" >&2; exit 1; }
done
for tool in Xvfb xauth mcookie xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "keystroke.sh: $tool is missing" >&2; exit 1; }
done
helpers="$(cd "$(dirname "$0")/../tests/ui" && pwd)/x11_helpers.sh"
source "$helpers"

# shellcheck disable=SC2016  # expanded by the inner shell
kr_xvfb_run "-screen 0 1400x900x24" env KR="$kr" COMPARE="$compare" BUILD="$build" \
  KEYS="$keys" HELPERS="$helpers" bash -c '
  set -euo pipefail
  source "$HELPERS"
  export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LANGUAGE=
  unset LC_ALL LC_MESSAGES
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  pids=()
  trap "kill \${pids[*]} 2>/dev/null; rm -rf \"\$XDG_RUNTIME_DIR\"" EXIT
  page=$XDG_RUNTIME_DIR/page.txt
  "$BUILD/bench/bench_page_tool" unseen 0 "$page"
  left=$(sed -n "s/^Left: \([^\r]*\).*/\1/p" "$page")

  # The window of process $1 ($2 in words) once it shows, moved to $3 $4, where no other
  # covers it (a covered window draws nothing there); sets win.
  window_of() {
    win=$(timeout 60 xdotool search --sync --all --onlyvisible --pid "$1" --name . | head -n1)
    [ -n "$win" ] || { echo "keystroke.sh: no window of $2" >&2; exit 1; }
    xdotool windowmove --sync "$win" "$3" "$4"
  }
  # Starts kr $1 on the page at $2 $3, waits for both histories and turns both views on;
  # sets win.
  start_kr() {
    "$1" "$page" >/dev/null 2>&1 &
    pids+=($!)
    window_of $! "$1" "$2" "$3"
    timeout 10 xdotool windowfocus --sync "$win"
    # The left field holds the page'"'"'s history once the import is done; the field'"'"'s text,
    # selected, is the primary selection.
    for ((tries = 0; ; tries++)); do
      xdotool key Home shift+End
      [ "$(timeout 1 xclip -o -selection primary 2>/dev/null)" = "$left" ] && break
      ((tries < 600)) || { echo "keystroke.sh: $1 did not import the page" >&2; exit 1; }
      sleep 0.2
    done
    if ((spells > 0)) && [ "$(xdotool getwindowname "$win")" != "kr - Custom (#4711) spell book" ]; then
      echo "keystroke.sh: $1 did not take the page'"'"'s book of $spells spells" >&2
      exit 1
    fi
    xdotool key End
    xdotool key --delay 200 alt+v g alt+v f
    sleep 1
  }

  "$BUILD/bench/bench_bare_field" "$left" &
  pids+=($!)
  window_of $! "the bare field" 0 450
  floor=$win
  for book in "KR Standard:0:2.5" "100,000 spells:100000:5" "1,000,000 spells:1000000:100"; do
    IFS=: read -r name spells budget <<<"$book"
    "$BUILD/bench/bench_page_tool" unseen "$spells" "$page"
    started=${#pids[@]}
    start_kr "$KR" 0 0
    windows=("$win")
    if [ -n "$COMPARE" ]; then start_kr "$COMPARE" 700 0; windows+=("$win"); fi
    times=$("$BUILD/bench/bench_keystroke_driver" "$KEYS" "$floor" "${windows[@]}" | paste -sd "|")
    echo "$name|$budget|$times"
    kill "${pids[@]:started}"
    wait "${pids[@]:started}" 2>/dev/null || true
    pids=("${pids[@]:0:started}")
  done
' | awk -F '|' '
  # Each line: the book in words, the budget, then the bare field, kr and the compared kr.
  {
    met = $4 <= $2
    printf "keystroke, %-17s kr %7.2f ms  (bare QLineEdit %.2f ms)%s  budget %g ms: %s\n",
           $1 ":", $4, $3, (NF > 4 ? sprintf("  compared build %.2f ms", $5) : ""), $2,
           met ? "met" : "MISSED"
    if (!met) missed = 1
    lines++
  }
  END {
    if (lines != 3) { print "keystroke.sh: only " lines + 0 " of 3 books measured" > "/dev/stderr"; exit 1 }
    exit missed
  }'
