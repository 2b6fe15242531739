#!/usr/bin/env bash
# A saved page named on the command line, in a real X server: kr starts with the page's book
# and histories, also from a file whose name is no UTF-8; a file it cannot read leaves the
# start as it is and says why on standard error, the name's control characters escaped; a
# pipe that no one writes to and a device without end are refused at once, and the window
# answers meanwhile. File > Open (Ctrl+O) opens the platform's file dialog and reads the page
# chosen there. Then the help command, with a stand-in for the desktop's opener on PATH, opens
# the user guide: a file that exists, and where GUIDE is given, that one.
#   xvfb_open_page.sh path/to/kr path/to/battle812.txt [GUIDE]
set -u
usage="usage: xvfb_open_page.sh path/to/kr path/to/battle812.txt [GUIDE]"
kr=${1:?$usage}
page=${2:?$usage}
guide=${3:-}
helpers="$(cd "$(dirname "$0")" && pwd)/x11_helpers.sh"
source "$helpers"
kr_require_tools Xvfb xauth mcookie xdotool xclip truncate

# shellcheck disable=SC2016  # expanded by the inner shell
# No reset when kr, the only client, ends: a new one could not connect meanwhile.
kr_xvfb_run "-screen 0 1024x768x24 -noreset" env KR="$kr" PAGE="$page" GUIDE="$guide" HELPERS="$helpers" bash -c '
  set -u
  source "$HELPERS"
  work=$(mktemp -d)
  pid=
  trap "kill \$pid 2>/dev/null; rm -rf $work" EXIT
  # A runtime folder of its own, so that kr has nothing to say on standard error but what
  # the test looks for.
  mkdir -m 700 "$work/run"
  # Starts kr with argument $1, waits for the window titled $2, and leaves its standard
  # error in $work/err.
  start() {
    env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 LANGUAGE= QT_QPA_PLATFORM=xcb \
      XDG_RUNTIME_DIR="$work/run" PATH="$work/bin:$PATH" "$KR" ${1:+"$1"} 2>"$work/err" &
    pid=$!
    win=$(timeout 30 xdotool search --sync --pid "$pid" --name "^kr - " | head -n1)
    [ -n "$win" ] || { echo "kr $1: no window"; return 1; }
    kr_wait_title "$win" "$2" 10 "$pid" >/dev/null ||
      { echo "kr $1: the window is titled \"$(xdotool getwindowname "$win")\", not \"$2\""; return 1; }
    timeout 10 xdotool windowfocus --sync "$win"
  }
  stop() { kill "$pid"; wait "$pid" 2>/dev/null; pid=; }

  # The page with lines ending in LF alone, as an editor may save it.
  tr -d "\r" < "$PAGE" > "$work/duel 812.txt"
  for file in "$PAGE" "$work/duel 812.txt"; do
    start "$file" "kr - Custom (#812) spell book" || exit 1
    left=$(kr_wait_field WFPSD 10) || { echo "kr $file: the left field is \"$left\""; exit 1; }
    xdotool key Tab || exit 1
    right=$(kr_wait_field "->P?P" 10) || { echo "kr $file: the right field is \"$right\""; exit 1; }
    [ -s "$work/err" ] && { echo "kr $file said: $(cat "$work/err")"; exit 1; }
    stop
  done
  echo "ok   kr PAGE starts with the page'"'"'s book and histories, lines in CR LF or LF"

  truncate -s $((256 * 1024 * 1024 + 1)) "$work/huge.txt"
  mkdir "$work/folder.txt"
  for case in "missing.txt|no such file" "folder.txt|a folder, not a file" \
              "huge.txt|larger than 256 MiB"; do
    file=$work/${case%%|*}
    start "$file" "kr - KR Standard spell book" || exit 1
    want="kr: $file: ${case#*|}"
    for _ in $(seq 50); do [ -s "$work/err" ] && break; sleep 0.1; done
    [ "$(cat "$work/err")" = "$want" ] || { echo "kr $file said \"$(cat "$work/err")\", not \"$want\""; exit 1; }
    left=$(kr_wait_field B 10) || { echo "kr $file: the left field is \"$left\""; exit 1; }
    kr_running "$pid" || exit 1
    stop
    echo "ok   kr ${case%%|*}: the usual start, and on standard error: $want"
  done

  # The bytes of the argument name the file, which no UTF-8 text names.
  bad=$work/$(printf "bad\xff\xfe.txt")
  cp "$PAGE" "$bad"
  start "$bad" "kr - Custom (#812) spell book" || exit 1
  left=$(kr_wait_field WFPSD 10) || { echo "kr bad\\xff\\xfe.txt: the left field is \"$left\""; exit 1; }
  [ -s "$work/err" ] && { echo "kr bad\\xff\\xfe.txt said: $(cat "$work/err")"; exit 1; }
  stop
  echo "ok   kr opens a file whose name is no UTF-8"

  # A name that would set the terminal'"'"'s title reaches standard error escaped.
  mkfifo "$work/pipe.txt"
  for case in "$(printf "\033]0;pwned\007.txt")|\\x1b]0;pwned\\x07.txt|no such file" \
              "pipe.txt|pipe.txt|a pipe, not a file" "/dev/zero|/dev/zero|a device, not a file"; do
    IFS="|" read -r name shown reason <<<"$case"
    file=$name
    [[ $name == /* ]] || file=$work/$name
    shown_file=$shown
    [[ $shown == /* ]] || shown_file=$work/$shown
    start "$file" "kr - KR Standard spell book" || exit 1
    want="kr: $shown_file: $reason"
    for _ in $(seq 50); do [ -s "$work/err" ] && break; sleep 0.1; done
    [ "$(cat "$work/err")" = "$want" ] || { echo "kr $shown said \"$(cat -v "$work/err")\", not \"$want\""; exit 1; }
    # The window answers: a key typed reaches the field.
    xdotool key End F || exit 1
    left=$(kr_wait_field BF 10) || { echo "kr $shown: the left field is \"$left\" after a key"; exit 1; }
    kr_running "$pid" || exit 1
    stop
    echo "ok   kr $shown: the window answers, and on standard error: $want"
  done

  # File > Open by its key, in the platform'"'"'s file dialog: the path typed, and Return.
  cp "$PAGE" "$work/opened.txt"
  start "" "kr - KR Standard spell book" || exit 1
  xdotool key ctrl+o || exit 1
  dialog=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$pid" --name "^Open Battle Page$" | head -n1)
  [ -n "$dialog" ] || { echo "Ctrl+O opened no file dialog"; exit 1; }
  timeout 10 xdotool windowfocus --sync "$dialog" || exit 1
  sleep 0.5
  xdotool type --delay 20 "$work/opened.txt" || exit 1
  xdotool key Return || exit 1
  kr_wait_title "$win" "kr - Custom (#812) spell book" 10 "$pid" >/dev/null ||
    { echo "File > Open left the window titled \"$(xdotool getwindowname "$win")\""; exit 1; }
  kr_running "$pid" || exit 1
  stop
  echo "ok   File > Open reads the page chosen in the file dialog"

  # The desktop opener, as Qt finds it on PATH: it notes what it was asked to open.
  mkdir -p "$work/bin"
  printf "#!/bin/sh\nprintf \"%%s\\\\n\" \"\$*\" >> \"%s/opened\"\n" "$work" > "$work/bin/xdg-open"
  chmod +x "$work/bin/xdg-open"
  start "" "kr - KR Standard spell book" || exit 1
  xdotool key --delay 200 alt+h h || exit 1
  for _ in $(seq 100); do [ -s "$work/opened" ] && break; sleep 0.1; done
  opened=$(cat "$work/opened" 2>/dev/null)
  case "$opened" in
    file://*/kr.html) ;;
    *) echo "the help command opened \"$opened\", not the user guide"; exit 1 ;;
  esac
  guide=$(python3 -c "import sys, urllib.parse; print(urllib.parse.unquote(urllib.parse.urlparse(sys.argv[1]).path))" "$opened")
  [ -f "$guide" ] || { echo "the help command opened $opened, which does not exist"; exit 1; }
  [ -z "$GUIDE" ] || [ "$guide" -ef "$GUIDE" ] || { echo "the help command opened $guide, not $GUIDE"; exit 1; }
  grep -q "<title>" "$guide" || { echo "$guide is no page"; exit 1; }
  kr_running "$pid" || exit 1
  echo "ok   the help command opened the user guide $guide"
'
