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

# Starts kr ($1) on the display and waits for its window; sets pid and win.
kr_start() {
  QT_QPA_PLATFORM=xcb "$1" &
  pid=$!
  win=$(timeout 30 xdotool search --sync --name "^kr - KR Standard spell book\$" | head -n1)
  [ -n "$win" ] && return 0
  echo "no kr window"
  return 1
}

# Puts file $1 on the clipboard, owned by an xclip in the background (it ends when another
# program takes the clipboard), then presses Ctrl+V in window $2.
kr_paste() {
  xclip -quiet -selection clipboard -i "$1" >/dev/null 2>&1 &
  # Each look bounded: until the new xclip holds the clipboard, a previous owner may be one
  # that never answers.
  for _ in $(seq 100); do
    timeout 1 xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1 && break
    sleep 0.1
  done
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

# Prints the text of the focused history field: selected, it is the primary selection.
kr_field_text() {
  xdotool key Home shift+End || return 1
  sleep 0.3
  timeout 5 xclip -o -selection primary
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
