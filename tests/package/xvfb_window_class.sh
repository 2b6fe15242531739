#!/usr/bin/env bash
# The installed program in a real X server reports the window class that its installed
# desktop entry promises (StartupWMClass), so docks group the window with its launcher; it
# also starts with a toolkit option on its command line, and on a German desktop it speaks
# German from its installed translation.
#   xvfb_window_class.sh path/to/installed/kr path/to/installed.desktop
set -u
kr=${1:?usage: xvfb_window_class.sh kr desktop-file}
desktop=${2:?usage: xvfb_window_class.sh kr desktop-file}
source "$(dirname "$0")/../ui/x11_helpers.sh"
kr_require_tools Xvfb xauth mcookie xdotool xprop

want=$(sed -n 's/^StartupWMClass=//p' "$desktop")
if [ -z "$want" ]; then echo "$desktop has no StartupWMClass"; exit 1; fi

# shellcheck disable=SC2016  # expanded by the inner shell
kr_xvfb_run "-screen 0 800x600x24" env KR="$kr" WANT="$want" bash -c '
  set -u
  env -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 LANGUAGE=de QT_QPA_PLATFORM=xcb "$KR" -style Fusion &
  pid=$!
  trap "kill $pid 2>/dev/null" EXIT
  win=$(timeout 30 xdotool search --sync --name "^kr - Zauberbuch KR Standard\$" | head -n1)
  if [ -z "$win" ]; then echo "no kr window with the German title"; exit 1; fi
  # WM_CLASS(STRING) = "instance", "class"
  class=$(xprop -id "$win" WM_CLASS | sed -n "s/.*= \".*\", \"\(.*\)\"\$/\1/p")
  if [ "$class" != "$WANT" ]; then
    echo "the window class is \"$class\", the desktop entry says \"$WANT\""
    exit 1
  fi
  echo "the window class is \"$class\", as the desktop entry says"
'
