#!/usr/bin/env bash
# File > Print in a real X server: kr starts without Qt's print support, which its print module
# brings in on the first Print, and the platform's print dialog opens; Escape closes it and kr
# goes on.
#   xvfb_print_dialog.sh path/to/kr
set -u
kr=${1:?usage: xvfb_print_dialog.sh path/to/kr}
helpers="$(cd "$(dirname "$0")" && pwd)/x11_helpers.sh"
source "$helpers"
kr_require_tools Xvfb xauth mcookie xdotool

# shellcheck disable=SC2016  # expanded by the inner shell
kr_xvfb_run "-screen 0 1024x768x24" env KR="$kr" HELPERS="$helpers" bash -c '
  set -u
  source "$HELPERS"
  work=$(mktemp -d)
  mkdir -m 700 "$work/run"
  env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 LANGUAGE= QT_QPA_PLATFORM=xcb \
    XDG_RUNTIME_DIR="$work/run" "$KR" &
  pid=$!
  trap "kill $pid 2>/dev/null; rm -rf $work" EXIT
  win=$(timeout 30 xdotool search --sync --all --pid "$pid" --name "^kr - KR Standard spell book$" | head -n1)
  [ -n "$win" ] || { echo "no window"; exit 1; }
  timeout 10 xdotool windowfocus --sync "$win" || exit 1
  printing() { grep -q libQt6PrintSupport "/proc/$pid/maps"; }
  if printing; then echo "kr started with Qt'"'"'s print support loaded"; exit 1; fi
  echo "ok   kr starts without Qt'"'"'s print support"

  xdotool key --delay 200 alt+f p || exit 1
  dialog=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$pid" --name "^Print$" | head -n1)
  [ -n "$dialog" ] || { echo "File > Print opened no print dialog"; exit 1; }
  printing || { echo "the print dialog is open without Qt'"'"'s print support"; exit 1; }
  echo "ok   File > Print loads the print module and opens the print dialog"

  # The dialog may take the focus only once it is up: Escape is sent until it closes.
  for _ in $(seq 100); do
    xdotool search --all --onlyvisible --pid "$pid" --name "^Print$" >/dev/null || break
    xdotool windowfocus "$dialog" key Escape 2>/dev/null
    sleep 0.1
  done
  if xdotool search --all --onlyvisible --pid "$pid" --name "^Print$" >/dev/null; then echo "Escape left the print dialog open"; exit 1; fi
  kr_running "$pid" || exit 1
  echo "ok   Escape closes the dialog and kr goes on"
'
