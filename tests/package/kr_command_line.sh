#!/usr/bin/env bash
# kr's command line with no display at all: help, version, the toolkit's options and usage
# errors answer without a window; a start that needs a display says that there is none; a
# start with the offscreen platform, by option or environment, opens its window.
#   kr_command_line.sh path/to/kr version
set -u
kr=$1 version=$2
source "$(cd "$(dirname "$0")" && pwd)/check_lib.sh"
# With the xcb platform and no display, making a window aborts the program.

# arguments | status | stdout (glob) | stderr (glob)
cases=(
  "--version|0|kr $version|"
  "-v|0|kr $version|"
  "-V|0|kr $version|"
  "-platform offscreen --version|0|kr $version|"
  "-style Fusion --version|0|kr $version|"
  "-style=Fusion -v|0|kr $version|"
  "--style Fusion -reverse --version|0|kr $version|"
  "--help|0|Usage: *kr \[options\] \[FILE\]*-platform*--help*--version*FILE*saved battle page*|"
  "-h|0|Usage: *kr \[options\]*|"
  "-?|0|Usage: *kr \[options\]*|"
  "/?|0|Usage: *kr \[options\]*|"
  "--frobnicate|2||kr: Unknown option 'frobnicate'.*Usage: *kr \[options\] \[FILE\]"
  "-x --version|2||kr: Unknown option 'x'.*Usage: *"
  "-style|2||kr: Missing value after '-style'.*Usage: *"
  "battle812.txt other.txt|2||kr: Unexpected argument 'other.txt'.*Usage: *"
  "|1||kr: no display to open a window on (DISPLAY or WAYLAND_DISPLAY is not set)"
  "battle812.txt|1||kr: no display to open a window on (DISPLAY or WAYLAND_DISPLAY is not set)"
  "-platform xcb|1||kr: no display to open a window on*"
  "-platform wayland;xcb|1||kr: no display to open a window on*"
)
# The arguments are split into words, "/?" among them, without taking them for file patterns.
set -f
for case in "${cases[@]}"; do
  IFS='|' read -r args want_status want_out want_err <<<"$case"
  err_file=$(mktemp)
  # shellcheck disable=SC2086  # the arguments are split on purpose
  out=$(nodisplay "$kr" $args 2>"$err_file")
  status=$?
  err=$(<"$err_file")
  rm -f "$err_file"
  # An empty expectation means the stream must be empty.
  # shellcheck disable=SC2053  # the expectations are patterns
  if [ "$status" != "$want_status" ] || [[ "$out" != $want_out ]] || [[ "$err" != $want_err ]]; then
    fail "kr $args: status $status (want $want_status)"$'\n'"stdout: $out"$'\n'"stderr: $err"
  fi
done

set +f

# The help in a terminal: the program named as it was started, every line within 80 columns.
help=$(nodisplay "$kr" --help)
[ "$(head -n1 <<<"$help")" = "Usage: $kr [options] [FILE]" ] ||
  fail "kr --help: the usage line is '$(head -n1 <<<"$help")'"
long=$(awk 'length > 79' <<<"$help")
[ -z "$long" ] || fail "kr --help: lines wider than 79 columns:"$'\n'"$long"
[[ "$help" == *"-?, -h, --help"*"-v, -V, --version"* ]] || fail "kr --help lists its switches as:"$'\n'"$help"

# In the user's language, as the window would have spoken.
err=$(nodisplay env LANGUAGE=de LANG=de_DE.UTF-8 "$kr" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] && [ "$err" = "kr: kein Bildschirm, auf dem sich ein Fenster öffnen ließe (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)" ] ||
  fail "kr in German without a display: status $status, stderr '$err'"

# A version that cannot be written is an error, not a silent success.
err=$(nodisplay "$kr" --version 2>&1 >/dev/full)
status=$?
[ "$status" -eq 1 ] && [[ "$err" == *"kr: cannot write"* ]] ||
  fail "kr --version >/dev/full: status $status, stderr '$err'"

# -platform and QT_QPA_PLATFORM reach the toolkit: with either kr opens its window offscreen
# and keeps running instead of aborting for want of a display.
# Started without the shell function, so that $! is kr itself (env becomes kr) and the kill
# below reaches it.
for platform in "xcb -platform offscreen" "offscreen" "minimal;xcb"; do
  read -r variable option <<<"$platform"
  # shellcheck disable=SC2086  # the option and its value, if any
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM="$variable" "$kr" $option >/dev/null 2>&1 &
  pid=$!
  sleep 2
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null
  else
    wait "$pid"
    fail "kr with QT_QPA_PLATFORM=$variable $option ended with status $? instead of running"
  fi
done

# A window system that cannot start says why and ends with status 1, where the toolkit
# would abort and leave a core dump: a display that nothing answers on, a window system
# that has no plugin. The toolkit's own warnings may come first.
# Displays that no server has: numbers without a socket or a lock.
dead=()
for ((n = 999; ${#dead[@]} < 2; n--)); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || dead+=(":$n")
done
# variables | stderr's last line (glob)
starts=(
  "DISPLAY=${dead[0]}|kr: cannot open the X display ${dead[0]}"
  "DISPLAY=${dead[0]} QT_QPA_PLATFORM=xcb|kr: cannot open the X display ${dead[0]}"
  "-display ${dead[1]}|kr: cannot open the X display ${dead[1]}"
  "QT_QPA_PLATFORM=bogus|kr: no window system named bogus; the window systems are: *offscreen*xcb*"
  "QT_QPA_PLATFORM=bogus;nonesuch|kr: no window system named bogus;nonesuch; *"
  "DISPLAY=${dead[0]} LANGUAGE=de LANG=de_DE.UTF-8|kr: der X-Bildschirm ${dead[0]} lässt sich nicht öffnen"
)
for start in "${starts[@]}"; do
  IFS='|' read -r settings want_err <<<"$start"
  variables=() options=()
  for word in $settings; do
    if [[ $word == *=* ]]; then variables+=("$word"); else options+=("$word"); fi
  done
  # -display names the display itself; without it, none is there but the one named.
  [ ${#options[@]} -gt 0 ] && options=(-display "${settings#-display }") &&
    variables=("DISPLAY=${dead[0]}")
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${variables[@]}" "$kr" \
    "${options[@]}" 2>&1 >/dev/null)
  status=$?
  last=$(tail -n1 <<<"$err")
  # shellcheck disable=SC2053  # the expectation is a pattern
  [ "$status" -eq 1 ] && [[ "$last" == $want_err ]] ||
    fail "kr with $settings: status $status (want 1), stderr:"$'\n'"$err"
done

kr_finish "kr's command line answers without a display"
