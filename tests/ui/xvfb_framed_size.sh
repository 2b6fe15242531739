#!/usr/bin/env bash
# Under a real window manager the start-up size counts the manager's frame: the framed
# window is 640 by 400 pixels at a font whose lines are at most 13 pixels high. (Larger fonts
# give larger windows: test_startup_size.) The manager starts before kr, or a moment after it
# while kr's window is on its way (a manager that frames the window where it stands, which
# moves nothing), or once the window shows.
#   xvfb_framed_size.sh path/to/kr
set -u
kr=${1:?usage: xvfb_framed_size.sh path/to/kr}
helpers="$(cd "$(dirname "$0")" && pwd)/x11_helpers.sh"
source "$helpers"
kr_require_tools Xvfb xauth mcookie xdotool xprop xwininfo openbox

status=0
for wm_start in before 0.05 shown; do
  # shellcheck disable=SC2016  # expanded by the inner shell
  kr_xvfb_run "-screen 0 900x700x24" env KR="$kr" HELPERS="$helpers" WM_START="$wm_start" \
    bash -c '
    set -u
    source "$HELPERS"
    pid=
    wm=
    trap "kill \$pid \$wm 2>/dev/null" EXIT
    if [ "$WM_START" = before ]; then kr_start_window_manager || exit 1; fi
    QT_FONT_DPI=72 QT_ENABLE_HIGHDPI_SCALING=0 QT_QPA_PLATFORM=xcb "$KR" &
    pid=$!
    case $WM_START in before | shown) ;; *) sleep "$WM_START"; kr_start_window_manager --now ;; esac
    win=$(timeout 30 xdotool search --sync --name "^kr - KR Standard spell book\$" | head -n1)
    if [ -z "$win" ]; then echo "no kr window"; exit 1; fi
    if [ "$WM_START" = shown ]; then kr_start_window_manager || exit 1; fi
    # Unframed, the window alone is 640 by 400 too: the size counts once the frame is there.
    if ! frame=$(kr_wait_for_frame "$win"); then
      echo "window manager started $WM_START: no frame; its output:"
      cat "$KR_XVFB_DIR/wm.log"
      exit 1
    fi
    # Sized to fit its frame a moment after it is framed.
    for _ in $(seq 100); do
      size=$(kr_size "$frame")
      [ "$size" = "640x400" ] && break
      sleep 0.1
    done
    if [ "$size" != "640x400" ]; then
      echo "window manager started $WM_START: framed window is $size, not 640x400"
      exit 1
    fi
    echo "window manager started $WM_START: framed window is 640x400"
  ' || status=1
done
exit $status
