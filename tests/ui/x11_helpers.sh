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
