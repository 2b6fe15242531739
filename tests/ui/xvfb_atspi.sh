#!/usr/bin/env bash
# The real program on a virtual X server, read as a screen reader reads it, through the
# AT-SPI accessibility bus: the menu bar's titles, the controls' names, the status icon's
# state, the status lines' texts, and the hidden controls reported as not visible. With "de"
# kr is started as a German desktop starts it (LANGUAGE=de, LANG=de_DE.UTF-8) and is read
# in German.
#   xvfb_atspi.sh path/to/kr [en|de]
set -u
kr=${1:?usage: xvfb_atspi.sh path/to/kr [en|de]}
language=${2:-en}
helpers="$(cd "$(dirname "$0")" && pwd)/x11_helpers.sh"
source "$helpers"
kr_require_tools Xvfb xauth mcookie xdotool dbus-run-session gdbus

# What must be read, in the program's language: the lines before typing, the keys that turn
# Gesture Count on, the lines after one gesture more on the left.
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
    ;;
  *) echo "usage: xvfb_atspi.sh path/to/kr [en|de]"; exit 2 ;;
esac

# shellcheck disable=SC2016  # expanded by the inner shell
kr_xvfb_run "-screen 0 800x600x24" env KR="$kr" HELPERS="$helpers" TITLE="$title" \
  BEFORE="$(printf "%s\n" "${before[@]}")" KEYS="$keys" AFTER="$(printf "%s\n" "${after[@]}")" \
  dbus-run-session -- bash -c '
  set -u
  source "$HELPERS"
  export XDG_RUNTIME_DIR=$(mktemp -d)
  kr_atspi_bus

  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 kr_start "$KR" "$TITLE" 2>/dev/null
  started=$?
  trap "kill $pid 2>/dev/null" EXIT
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

  if [ "$failures" -ne 0 ]; then printf "%s\n" "read:" "$tree"; exit 1; fi
  echo "a screen reader reads every control"
'
