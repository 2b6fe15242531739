#!/usr/bin/env bash
# The real program on a virtual X server, read as a screen reader reads it, through the
# AT-SPI accessibility bus: the menu bar's titles, the controls' names, the status icon's
# state, the status lines' texts, the hidden controls reported as not visible, and the
# message pane after a paste of text without a page and after a paste of the page. With "de"
# kr is started as a German desktop starts it (LANGUAGE=de, LANG=de_DE.UTF-8) and is read
# in German.
#   xvfb_atspi.sh path/to/kr path/to/battle812.txt [en|de]
set -u
usage="usage: xvfb_atspi.sh path/to/kr path/to/battle812.txt [en|de]"
kr=${1:?$usage}
page=${2:?$usage}
language=${3:-en}
helpers="$(cd "$(dirname "$0")" && pwd)/x11_helpers.sh"
source "$helpers"
kr_require_tools Xvfb xauth mcookie xdotool xclip dbus-run-session gdbus

# What must be read, in the program's language: the lines before typing, the keys that turn
# Gesture Count on, the lines after one gesture more on the left, and the message pane after
# a paste of text without a page and after one of the page.
case $language in
  en)
    title="kr - KR Standard spell book"
    before=("menu item|File|visible" "menu item|Edit|visible" "menu item|View|visible"
            "menu item|Spell Book|visible" "menu item|Help|visible"
            "text|Left hand history|visible" "text|Right hand history|visible"
            "text|Left hand next spells|visible" "text|Right hand next spells|visible"
            "text|Left hand finished spells|hidden" "text|Right hand finished spells|hidden"
            "label|Left Hand|hidden" "label|Finished Spells|hidden"
            "graphic|Histories consistent|visible")
    keys="alt+v g"
    after=("label|Left Hand: 2 gestures|visible" "label|Right Hand: 1 gesture|visible"
           "graphic|Histories inconsistent|visible" "text|Left hand finished spells|hidden")
    no_page="label|The clipboard holds no battle page|visible"
    imported="label|Game 812: 3 spells; histories of 5 and 5 turns|visible"
    ;;
  de)
    export KR_LANG=de_DE.UTF-8 KR_LANGUAGE=de
    title="kr - Zauberbuch KR Standard"
    before=("menu item|Datei|visible" "menu item|Bearbeiten|visible" "menu item|Ansicht|visible"
            "menu item|Zauberbuch|visible" "menu item|Hilfe|visible"
            "text|Gesten der linken Hand|visible" "text|Nächste Zauber der rechten Hand|visible"
            "label|Linke Hand|hidden" "label|Vollendete Zauber|hidden"
            "graphic|Gesten stimmig|visible")
    keys="alt+a g"
    after=("label|Linke Hand: 2 Gesten|visible" "label|Rechte Hand: 1 Geste|visible"
           "graphic|Gesten nicht stimmig|visible")
    no_page="label|Die Zwischenablage enthält keine Duellseite|visible"
    imported="label|Spiel 812: 3 Zauber; Gesten aus 5 und 5 Zügen|visible"
    ;;
  *) echo "$usage"; exit 2 ;;
esac

# shellcheck disable=SC2016  # expanded by the inner shell
kr_xvfb_run "-screen 0 800x600x24" env KR="$kr" PAGE="$page" HELPERS="$helpers" TITLE="$title" \
  BEFORE="$(printf "%s\n" "${before[@]}")" KEYS="$keys" AFTER="$(printf "%s\n" "${after[@]}")" \
  NO_PAGE="$no_page" IMPORTED="$imported" dbus-run-session -- bash -c '
  set -u
  source "$HELPERS"
  export XDG_RUNTIME_DIR=$(mktemp -d)
  kr_atspi_bus

  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 kr_start "$KR" "$TITLE" 2>/dev/null
  started=$?
  work=$(mktemp -d)
  trap "kill $pid 2>/dev/null; rm -rf $work" EXIT
  [ "$started" -eq 0 ] || exit 1
  kr_atspi_app || exit 1

  failures=0
  expect() {  # the tree as read now, a line it must hold, what it means
    if ! grep -qxF "$2" <<<"$1"; then echo "missing \"$2\": $3"; failures=$((failures + 1)); fi
  }

  tree=$(kr_atspi_tree)
  while IFS= read -r line; do expect "$tree" "$line" "at start-up"; done <<<"$BEFORE"

  # Gesture Count on through its menu, and one gesture more on the left.
  timeout 10 xdotool windowfocus --sync "$win" || exit 1
  # shellcheck disable=SC2086  # the keys are words
  xdotool key --delay 200 $KEYS End || exit 1
  xdotool type --delay 60 "F" || exit 1
  for _ in $(seq 50); do
    tree=$(kr_atspi_tree)
    grep -qxF "$(head -n1 <<<"$AFTER")" <<<"$tree" && break
    sleep 0.1
  done
  while IFS= read -r line; do
    expect "$tree" "$line" "after Gesture Count and a key"
  done <<<"$AFTER"

  # The message pane says what a paste did: read until it does, as a screen reader would be
  # told of the change.
  read_until() {
    for _ in $(seq 50); do
      tree=$(kr_atspi_tree)
      grep -qxF "$1" <<<"$tree" && return
      sleep 0.1
    done
  }
  printf "hello, see you next turn\n" >"$work/no page.txt"
  kr_paste "$work/no page.txt" "$win" || exit 1
  read_until "$NO_PAGE"
  expect "$tree" "$NO_PAGE" "after a paste of text without a page"
  kr_paste "$PAGE" "$win" || exit 1
  read_until "$IMPORTED"
  expect "$tree" "$IMPORTED" "after a paste of the page"

  if [ "$failures" -ne 0 ]; then printf "%s\n" "read:" "$tree"; exit 1; fi
  echo "a screen reader reads every control, and what each paste did"
'
