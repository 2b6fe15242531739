#!/usr/bin/env bash
# kr-analyze.exe under Wine against the Linux kr-analyze: for the same pages (CR LF and LF,
# from a file and from standard input) and histories, the same bytes on standard output
# and standard error, and the same exit status.
#   compare_analyze.sh DATA_DIR LINUX_KR_ANALYZE WINDOWS_COMMAND...
set -u
data=${1:?usage: compare_analyze.sh DATA_DIR LINUX_KR_ANALYZE WINDOWS_COMMAND...}
linux=${2:?usage: compare_analyze.sh DATA_DIR LINUX_KR_ANALYZE WINDOWS_COMMAND...}
shift 2
windows=("$@")
if [ ! -x "$linux" ]; then
  echo "skipped: no Linux kr-analyze at '$linux' (configure with KR_LINUX_ANALYZE)"
  exit 77
fi
# Wine turns the arguments and file names into UTF-16 by the locale's character set.
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A name that no ANSI code page holds.
odd="$work/Schlacht Ж → 812.txt"
cp "$data/battle812.txt" "$odd"

failures=0
# compare NAME INPUT ARGS...: INPUT is the file for standard input, "-" for none.
compare() {
  local name=$1 input=$2
  shift 2
  [ "$input" = - ] && input=/dev/null
  "$linux" "$@" <"$input" >"$work/linux.out" 2>"$work/linux.err"
  local linux_status=$?
  "${windows[@]}" "$@" <"$input" >"$work/windows.out" 2>"$work/windows.err"
  local windows_status=$?
  local problem=
  if [ "$linux_status" -ne "$windows_status" ]; then
    problem="exit status $windows_status, Linux $linux_status"
  elif ! cmp -s "$work/linux.out" "$work/windows.out"; then
    problem="standard output differs"
  elif ! cmp -s "$work/linux.err" "$work/windows.err"; then
    problem="standard error differs"
  elif [ ! -s "$work/linux.out" ] && [ ! -s "$work/linux.err" ]; then
    problem="no output at all"
  fi
  if [ -z "$problem" ]; then
    echo "ok   $name"
    return
  fi
  echo "FAIL $name: $problem"
  for side in linux windows; do
    echo "  $side stdout:"; od -c "$work/$side.out" | head -8
    echo "  $side stderr:"; head -c 400 "$work/$side.err"; echo
  done
  failures=$((failures + 1))
}

compare "page CR LF, JSON" - --json --page "$data/battle812.txt"
compare "page LF, JSON" - --json --page "$data/battle812_lf.txt"
compare "page CR LF on standard input" "$data/battle812.txt" --json --page -
compare "page LF on standard input" "$data/battle812_lf.txt" --json --page -
compare "page report" - --page "$data/battle812.txt"
compare "saved HTML page with two wizards" - --json --page "$data/turn7.html"
compare "page with a non-ASCII name" - --json --page "$odd"
compare "histories that look like options" - --json -- WFPSD "->P?P"
compare "non-ASCII histories" - --json "WFЖP" "→sd"
compare "another book, report" - --book Hexbinders "sd?" WFP
compare "missing page" - --page "$work/no such page.txt"
compare "unknown book" - --book "KR Deluxe"

if [ "$failures" -ne 0 ]; then
  echo "$failures of the comparisons failed"
  exit 1
fi
echo "kr-analyze.exe and the Linux kr-analyze agree"
