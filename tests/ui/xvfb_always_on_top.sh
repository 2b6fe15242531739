#!/usr/bin/env bash
# Always on Top under a real window manager: with the item on, the manager keeps kr above
# another program's window that is raised over it, and with it off again no longer; the
# window stays mapped, where it was and as large as it was, through both changes.
#   xvfb_always_on_top.sh path/to/kr
set -u
kr=${1:?usage: xvfb_always_on_top.sh path/to/kr}
helpers="$(cd "$(dirname "$0")" && pwd)/x11_helpers.sh"
source "$helpers"
kr_require_tools Xvfb xauth mcookie xdotool xprop xwininfo xmessage openbox

# shellcheck disable=SC2016  # expanded by the inner shell
kr_xvfb_run "-screen 0 1024x768x24" env KR="$kr" HELPERS="$helpers" bash -c '
  set -u
  source "$HELPERS"
  kr_start_window_manager || exit 1
  kr_start "$KR" || exit 1
  kr_start_other_window 400x300+100+100 || exit 1
  trap "kill $pid $other_pid $wm 2>/dev/null" EXIT

  frame=$(kr_wait_for_frame "$win") || { echo "kr was not framed"; exit 1; }
  # Framed, kr sizes itself to its frame a moment later: the place and size it settles at.
  before=$(kr_geometry "$frame")
  for _ in $(seq 50); do
    sleep 0.2
    now=$(kr_geometry "$frame")
    [ "$now" = "$before" ] && break
    before=$now
  done
  # Whether window $1 is stacked above window $2, as the manager lists its windows bottom
  # to top.
  above() {
    xprop -root _NET_CLIENT_LIST_STACKING | tr -d "," | tr " " "\n" | grep "^0x" |
      awk -v a="$(printf "0x%x" "$1")" -v b="$(printf "0x%x" "$2")" \
        "\$1 == a {pa = NR} \$1 == b {pb = NR} END {exit !(pa > pb)}"
  }
  state() { xprop -id "$win" _NET_WM_STATE; }
  # Turns the item on or off ($1), raises the other window over kr, and waits up to 5 s for
  # kr to be above it ($2 = 1) or below.
  toggle() {
    timeout 10 xdotool windowactivate --sync "$win" || return 1
    xdotool key --delay 200 alt+v p || return 1
    for _ in $(seq 50); do
      case "$(state)" in *_NET_WM_STATE_ABOVE*) on=1 ;; *) on=0 ;; esac
      [ "$on" = "$1" ] && break
      sleep 0.1
    done
    [ "$on" = "$1" ] || { echo "after Always on Top ($1): $(state)"; return 1; }
    timeout 10 xdotool windowactivate --sync "$other" || return 1
    xdotool windowraise "$other"
    for _ in $(seq 50); do
      if above "$win" "$other"; then top=1; else top=0; fi
      [ "$top" = "$2" ] && break
      sleep 0.1
    done
    [ "$top" = "$2" ] || { echo "with Always on Top ($1) kr is $([ "$top" = 1 ] || echo not) above the raised window"; return 1; }
    now=$(kr_geometry "$(kr_frame_of "$win")")
    [ "$now" = "$before" ] || { echo "the window moved or changed its size: $before, then $now"; return 1; }
    xwininfo -id "$win" | grep -q "Map State: IsViewable" || { echo "the window is not shown"; return 1; }
  }
  toggle 1 1 || exit 1
  echo "ok   on: kr stays above the raised window, at $before"
  toggle 0 0 || exit 1
  echo "ok   off: the raised window covers kr, which stays at $before"
  kr_running "$pid"
'
