#!/usr/bin/env bash
# The real program on a virtual X server, read as a screen reader reads it, through the
# AT-SPI accessibility bus: the controls' names, the status icon's state, the status lines'
# texts, and the hidden controls reported as not visible.
#   xvfb_atspi.sh path/to/kr
set -u
kr=${1:?usage: xvfb_atspi.sh path/to/kr}
helpers="$(cd "$(dirname "$0")" && pwd)/x11_helpers.sh"
source "$helpers"
kr_require_tools xvfb-run xdotool dbus-run-session gdbus

# shellcheck disable=SC2016  # expanded by the inner shell
exec xvfb-run -a -s "-screen 0 800x600x24" env KR="$kr" HELPERS="$helpers" dbus-run-session -- bash -c '
  set -u
  source "$HELPERS"
  export XDG_RUNTIME_DIR=$(mktemp -d)
  q=$(printf "\x27")  # a single quote, as gdbus quotes strings
  reply=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
          --method org.a11y.Bus.GetAddress 2>/dev/null)
  [[ $reply =~ \(${q}([^${q}]+)${q}, ]] || { echo "skipped: no accessibility bus"; exit 77; }
  bus=${BASH_REMATCH[1]}
  call() { gdbus call --address "$bus" --dest "$@" 2>/dev/null; }

  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 kr_start "$KR" 2>/dev/null
  started=$?
  trap "kill $pid 2>/dev/null" EXIT
  [ "$started" -eq 0 ] || exit 1

  # The program on the bus: the registry lists it once it has registered.
  app=
  for _ in $(seq 100); do
    apps=$(call org.a11y.atspi.Registry --object-path /org/a11y/atspi/accessible/root \
           --method org.a11y.atspi.Accessible.GetChildren)
    [[ $apps =~ ${q}(:[0-9.]+)${q} ]] && { app=${BASH_REMATCH[1]}; break; }
    sleep 0.1
  done
  [ -n "$app" ] || { echo "kr did not register with the accessibility bus"; exit 1; }

  # One line per control under the window, "role|name|visible" or "...|hidden", depth first.
  walk() {
    local path=$1 depth=$2 role name state kids kid visible
    role=$(call "$app" --object-path "$path" --method org.a11y.atspi.Accessible.GetRoleName)
    name=$(call "$app" --object-path "$path" --method org.freedesktop.DBus.Properties.Get \
           org.a11y.atspi.Accessible Name)
    state=$(call "$app" --object-path "$path" --method org.a11y.atspi.Accessible.GetState)
    [[ $role =~ \(${q}(.*)${q},\) ]] && role=${BASH_REMATCH[1]}
    [[ $name =~ \<${q}(.*)${q}\>,\) ]] && name=${BASH_REMATCH[1]} || name=
    visible=hidden
    # VISIBLE is bit 30 of the first word of the state set.
    [[ $state =~ uint32\ ([0-9]+), ]] && (( (BASH_REMATCH[1] >> 30) & 1 )) && visible=visible
    echo "$role|$name|$visible"
    [ "$depth" -ge 3 ] || [ "$role" = "text" ] && return
    kids=$(call "$app" --object-path "$path" --method org.a11y.atspi.Accessible.GetChildren)
    for kid in $(grep -o "/org/a11y/atspi/accessible/[0-9a-z]*" <<<"$kids"); do
      walk "$kid" $((depth + 1))
    done
  }
  failures=0
  expect() {  # the tree as read now, a line it must hold, what it means
    if ! grep -qxF "$2" <<<"$1"; then echo "missing \"$2\": $3"; failures=$((failures + 1)); fi
  }

  tree=$(walk /org/a11y/atspi/accessible/root 0)
  for name in "Left hand history" "Right hand history"; do
    expect "$tree" "text|$name|visible" "a history field"
  done
  expect "$tree" "text|Left hand next spells|visible" "a list in progress"
  expect "$tree" "text|Right hand next spells|visible" "a list in progress"
  expect "$tree" "text|Left hand finished spells|hidden" "a finished list, off"
  expect "$tree" "text|Right hand finished spells|hidden" "a finished list, off"
  expect "$tree" "label|Left Hand|hidden" "a status line, off"
  expect "$tree" "label|Finished Spells|hidden" "a caption, off"
  expect "$tree" "graphic|Histories consistent|visible" "the status icon"

  # Gesture Count on, and one gesture more on the left.
  timeout 10 xdotool windowfocus --sync "$win" || exit 1
  xdotool key --delay 200 alt+v g End || exit 1
  xdotool type --delay 60 "F" || exit 1
  for _ in $(seq 50); do
    tree=$(walk /org/a11y/atspi/accessible/root 0)
    grep -qxF "label|Left Hand: 2 gestures|visible" <<<"$tree" && break
    sleep 0.1
  done
  expect "$tree" "label|Left Hand: 2 gestures|visible" "the left status line, on"
  expect "$tree" "label|Right Hand: 1 gesture|visible" "the right status line, on"
  expect "$tree" "graphic|Histories inconsistent|visible" "the status icon after typing"
  expect "$tree" "text|Left hand finished spells|hidden" "a finished list, still off"

  if [ "$failures" -ne 0 ]; then printf "%s\n" "read:" "$tree"; exit 1; fi
  echo "a screen reader reads every control"
'
