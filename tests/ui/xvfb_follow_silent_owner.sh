#!/usr/bin/env bash
# Follow Clipboard beside an owner that never answers and takes the clipboard back twice a
# second: kr asks it once, and types as ever meanwhile (each key shows within a second);
# once another program takes the clipboard, its page is imported.
#   xvfb_follow_silent_owner.sh path/to/kr path/to/clipboard_owner path/to/battle812.txt
set -u
usage="usage: xvfb_follow_silent_owner.sh path/to/kr path/to/clipboard_owner page.txt"
kr=${1:?$usage}
owner=${2:?$usage}
page=${3:?$usage}
helpers="$(cd "$(dirname "$0")" && pwd)/x11_helpers.sh"
source "$helpers"
kr_require_tools Xvfb xauth mcookie xdotool xclip

# shellcheck disable=SC2016  # expanded by the inner shell
kr_xvfb_run "-screen 0 800x600x24" env KR="$kr" OWNER="$owner" PAGE="$page" HELPERS="$helpers" bash -c '
  set -u
  source "$HELPERS"
  kr_start "$KR" || exit 1
  work=$(mktemp -d)
  owner_pid=
  trap "kill \$pid \$owner_pid 2>/dev/null; rm -rf $work" EXIT
  timeout 10 xdotool windowfocus --sync "$win" || exit 1
  xdotool key --delay 50 alt+v c || exit 1

  "$OWNER" retaking > "$work/asked" &
  owner_pid=$!
  for _ in $(seq 100); do grep -q owner "$work/asked" && break; sleep 0.1; done
  grep -q owner "$work/asked" || { echo "the owner did not take the clipboard"; exit 1; }

  # Six seconds and more of keys typed, while the owner takes the clipboard back about twelve
  # times.
  expected=B
  for key in W F P S D C; do
    expected="$expected$key"
    start=$(date +%s%N)
    xdotool type "$key" || exit 1
    waited=$(kr_ms_until_field "$expected" "$start" "$pid") || { echo "after $key $waited"; exit 1; }
    if [ "$waited" -gt 1000 ]; then echo "$key showed after $waited ms"; exit 1; fi
    echo "$key showed after $waited ms"
    sleep 1
  done
  asked=$(grep -c asked "$work/asked")
  if [ "$asked" -ne 1 ]; then echo "the owner that never answers was asked $asked times"; exit 1; fi
  echo "the owner that never answers was asked once"

  # Another program takes the clipboard: its page is imported.
  kill -USR1 "$owner_pid"
  kr_copy "$PAGE" || { echo "xclip did not take the clipboard"; exit 1; }
  kr_wait_title "$win" "kr - Custom (#812) spell book" 10 "$pid" >/dev/null ||
    { kr_running "$pid"; echo "the page of the next owner was not imported"; exit 1; }
  left=$(kr_wait_field WFPSD 10) || { echo "the left field is \"$left\""; exit 1; }
  echo "the next owner'"'"'s page is imported"
'
