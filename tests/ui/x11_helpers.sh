# Shell helpers for the scripts that drive kr on a virtual X server; sourced, not run.

# Exits with 77 (skipped) when one of the named tools is missing.
kr_require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done
}

# Runs a command on a virtual X server of its own, as xvfb-run does, and returns its status:
#   kr_xvfb_run "SERVER ARGUMENTS" COMMAND...
# The server takes a free display itself (-displayfd). xvfb-run -a guesses a free number
# first, and tests started together can guess the same one, so that one of them talks to
# another's server and is refused.
kr_xvfb_run() {
  local server_args=$1 dir cookie display="" xvfb status
  shift
  dir=$(mktemp -d) || return 1
  cookie=$(mcookie)
  # The server accepts each cookie in its file, whatever display an entry names; the clients
  # look for their display's entry, which is added once the number is known.
  : >"$dir/auth"
  xauth -q -f "$dir/auth" add :0 . "$cookie"
  # shellcheck disable=SC2086  # the server's arguments, one word each
  Xvfb -displayfd 3 -auth "$dir/auth" -nolisten tcp $server_args 3>"$dir/display" \
    >"$dir/log" 2>&1 &
  xvfb=$!
  for _ in $(seq 500); do
    read -r display <"$dir/display" && [ -n "$display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.02
  done
  if [ -z "$display" ]; then
    echo "kr_xvfb_run: Xvfb did not start: $(cat "$dir/log")" >&2
    kill "$xvfb" 2>/dev/null
    rm -rf "$dir"
    return 1
  fi
  xauth -q -f "$dir/auth" add ":$display" . "$cookie"
  # Its status kept whether or not the caller exits on errors, so that the server always ends.
  DISPLAY=:$display XAUTHORITY=$dir/auth "$@" && status=0 || status=$?
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
  return "$status"
}

# Starts a window manager when there is one, for the frame and the focus, and waits up to 30 s
# until it names itself on the root window; sets $wm (empty without one), and fails with a
# message, and what the manager said and whether it still runs, when it never does. With --now
# it does not wait, for a manager that is to start while a window is on its way.
kr_start_window_manager() {
  wm=
  command -v openbox >/dev/null || return 0
  local said state=ended
  said=$(mktemp)
  openbox >"$said" 2>&1 &
  wm=$!
  if [ "${1:-}" != --now ]; then
    for _ in $(seq 300); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        rm -f "$said"
        return 0
      fi
      sleep 0.1
    done
    kill -0 "$wm" 2>/dev/null && state=running
    echo "the window manager did not start ($state): $(cat "$said")"
  fi
  rm -f "$said"
  [ "${1:-}" = --now ]
}

# Waits up to 30 s for the window manager to frame window $1; prints the frame, or fails.
kr_wait_for_frame() {
  local frame own
  own=$(printf "0x%x" "$1")
  for tick in $(seq 300); do
    frame=$(kr_frame_of "$1")
    [ "$frame" != "$own" ] && { echo "$frame"; return 0; }
    # A manager that is still starting when the window asks to be mapped can lose the request
    # and leave the window unmapped for good: the request is made again, as a program would.
    if [ $((tick % 30)) = 0 ] && xwininfo -id "$1" 2>/dev/null | grep -q IsUnMapped; then
      xdotool windowmap "$1" 2>/dev/null
    fi
    sleep 0.1
  done
  return 1
}

# Prints the window that the window manager put on the root around window $1 (a decimal or
# hex id): its frame, or the window itself where there is no manager.
kr_frame_of() {
  local root frame parent
  root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
  frame=$(printf '0x%x' "$1")
  for _ in $(seq 10); do
    parent=$(xwininfo -children -id "$frame" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ "$parent" = "$root" ] && break
    frame=$parent
  done
  echo "$frame"
}

# Prints window $1's place on the screen and its size: x y width height.
kr_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# Prints window $1's size as WIDTHxHEIGHT.
kr_size() {
  local w h
  read -r _ _ w h <<<"$(kr_geometry "$1")"
  echo "${w}x${h}"
}

# Writes window $1 in its frame, cut from the virtual screen's file $2 (Xvfb -fbdir), into the
# PNG file $3.
kr_screenshot() {
  local geometry
  geometry=$(kr_geometry "$(kr_frame_of "$1")")
  # shellcheck disable=SC2086  # four numbers
  python3 "$(dirname "${BASH_SOURCE[0]}")/../../tools/xwd_to_png.py" "$2" "$3" $geometry
}

# Starts kr ($1) on the display and waits for its window, titled $2 (by default the English
# title); sets pid and win. kr speaks English, whatever the caller's locale, unless KR_LANG
# and KR_LANGUAGE name another language.
kr_start() {
  local title=${2:-kr - KR Standard spell book}
  env -u LC_ALL -u LC_MESSAGES LANG="${KR_LANG:-C.UTF-8}" LANGUAGE="${KR_LANGUAGE:-}" \
    QT_QPA_PLATFORM=xcb "$1" &
  pid=$!
  win=$(timeout 30 xdotool search --sync --name "^$title\$" | head -n1)
  [ -n "$win" ] && return 0
  echo "no window titled '$title'"
  return 1
}

# Starts another program's window, titled "elsewhere", at the X geometry $1, to hold the focus
# or the top of the stack instead of kr (as the browser would); sets other_pid and other.
kr_start_other_window() {
  xmessage -title elsewhere -geometry "$1" "the browser" &
  other_pid=$!
  other=$(timeout 30 xdotool search --sync --name "^elsewhere\$" | head -n1)
  [ -n "$other" ] && return 0
  echo "no other window"
  kill "$other_pid" 2>/dev/null
  return 1
}

# Finds the accessibility bus of the session, for kr_atspi; exits with 77 (skipped) when the
# session has none. Sets atspi_bus.
kr_atspi_bus() {
  local q reply
  q=$(printf "\x27")  # a single quote, as gdbus quotes strings
  reply=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
          --method org.a11y.Bus.GetAddress 2>/dev/null)
  [[ $reply =~ \(${q}([^${q}]+)${q}, ]] || { echo "skipped: no accessibility bus"; exit 77; }
  atspi_bus=${BASH_REMATCH[1]}
}

# Calls a method on the accessibility bus: kr_atspi DEST gdbus-arguments...
kr_atspi() { gdbus call --address "$atspi_bus" --dest "$@" 2>/dev/null; }

# Waits for the first program to register with the accessibility bus; sets atspi_app to its
# bus name.
kr_atspi_app() {
  local q apps
  q=$(printf "\x27")
  atspi_app=
  for _ in $(seq 100); do
    apps=$(kr_atspi org.a11y.atspi.Registry --object-path /org/a11y/atspi/accessible/root \
           --method org.a11y.atspi.Accessible.GetChildren)
    [[ $apps =~ ${q}(:[0-9.]+)${q} ]] && { atspi_app=${BASH_REMATCH[1]}; return 0; }
    sleep 0.1
  done
  echo "kr did not register with the accessibility bus"
  return 1
}

# Prints one line per object of the program's tree, "role|name|visible" or "...|hidden",
# depth first from path $1 (at depth $2), down to depth 3 and not into text controls.
kr_atspi_walk() {
  local path=$1 depth=$2 q role name state kids kid visible
  q=$(printf "\x27")
  role=$(kr_atspi "$atspi_app" --object-path "$path" --method org.a11y.atspi.Accessible.GetRoleName)
  name=$(kr_atspi "$atspi_app" --object-path "$path" --method org.freedesktop.DBus.Properties.Get \
         org.a11y.atspi.Accessible Name)
  state=$(kr_atspi "$atspi_app" --object-path "$path" --method org.a11y.atspi.Accessible.GetState)
  [[ $role =~ \(${q}(.*)${q},\) ]] && role=${BASH_REMATCH[1]}
  [[ $name =~ \<${q}(.*)${q}\>,\) ]] && name=${BASH_REMATCH[1]} || name=
  visible=hidden
  # VISIBLE is bit 30 of the first word of the state set.
  [[ $state =~ uint32\ ([0-9]+), ]] && (( (BASH_REMATCH[1] >> 30) & 1 )) && visible=visible
  echo "$role|$name|$visible"
  [ "$depth" -ge 3 ] || [ "$role" = "text" ] && return
  kids=$(kr_atspi "$atspi_app" --object-path "$path" --method org.a11y.atspi.Accessible.GetChildren)
  for kid in $(grep -o "/org/a11y/atspi/accessible/[0-9a-z]*" <<<"$kids"); do
    kr_atspi_walk "$kid" $((depth + 1))
  done
}

# The whole tree of the program, as kr_atspi_walk prints it.
kr_atspi_tree() { kr_atspi_walk /org/a11y/atspi/accessible/root 0; }

# Puts file $1 on the clipboard, owned by an xclip in the background (it ends when another
# program takes the clipboard), and waits until the clipboard is its.
kr_copy() {
  xclip -quiet -selection clipboard -i "$1" >/dev/null 2>&1 &
  local owner=$!
  # Each look bounded: until the new xclip holds the clipboard, a previous owner may be one
  # that never answers.
  for _ in $(seq 100); do
    kill -0 "$owner" 2>/dev/null || return 1
    timeout 5 xclip -o -selection clipboard 2>/dev/null | cmp -s - "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Puts file $1 on the clipboard as kr_copy does, then presses Ctrl+V in window $2.
kr_paste() {
  kr_copy "$1" || true
  timeout 10 xdotool windowfocus --sync "$2" key ctrl+v
}

# Waits up to $3 seconds for window $1's title to start with $2, and prints the title; gives
# up early when process $4 ends.
kr_wait_title() {
  local title
  for _ in $(seq $(($3 * 10))); do
    kill -0 "$4" 2>/dev/null || return 1
    title=$(xdotool getwindowname "$1" 2>/dev/null)
    case "$title" in "$2"*) printf "%s\n" "$title"; return 0 ;; esac
    sleep 0.1
  done
  return 1
}

# Fails with a message unless process $1 still runs.
kr_running() {
  kill -0 "$1" 2>/dev/null && return 0
  echo "kr has ended"
  return 1
}

# Prints the text of the focused history field: selected, it is the primary selection, read
# until two reads a moment apart agree (up to 10 s), as the selection follows the keys.
kr_field_text() {
  local text="" last
  xdotool key Home shift+End || return 1
  for _ in $(seq 50); do
    sleep 0.2
    last=$text
    text=$(timeout 1 xclip -o -selection primary 2>/dev/null)
    [ -n "$text" ] && [ "$text" = "$last" ] && break
  done
  printf "%s\n" "$text"
}

# Selects the text of the focused history field and waits up to $2 seconds for it, the
# primary selection, to be $1; prints the text last seen, and fails unless it was $1.
kr_wait_field() {
  local text=""
  xdotool key Home shift+End || return 1
  for _ in $(seq $(($2 * 20))); do
    text=$(timeout 1 xclip -o -selection primary 2>/dev/null)
    [ "$text" = "$1" ] && break
    sleep 0.05
  done
  printf "%s\n" "$text"
  [ "$text" = "$1" ]
}

# Prints the percentage of one core that process $1 uses over the next $2 seconds.
kr_cpu_percent() {
  local before after
  before=$(awk '{print $14 + $15}' "/proc/$1/stat")
  sleep "$2"
  after=$(awk '{print $14 + $15}' "/proc/$1/stat")
  echo $(((after - before) * 100 / ($(getconf CLK_TCK) * $2)))
}
