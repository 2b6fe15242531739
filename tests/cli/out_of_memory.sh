#!/usr/bin/env bash
# kr-analyze whose address space runs out (ulimit -v) at some point of its run, on a 10 MB
# page whose every spell is finished and in progress on both hands, in both modes: at every
# limit it either writes its whole report and exits 0, or says "kr-analyze: out of memory"
# and exits 1; it never aborts. The lowest limit is far above what a small run needs (it
# must pass there) and far below what the page's book alone needs (the page must fail
# there); the highest is far below what a report built whole in memory needed (6.5 GB) and
# above what the report written as it goes needs (it must pass there).
#   out_of_memory.sh KR_ANALYZE
set -u
analyze=${1:?usage: out_of_memory.sh KR_ANALYZE}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
page=$work/page.txt
# 1,000,000 spells of two gestures, as many as a page may have: some 75 MB at the peak.
{
  printf 'Spellbook for Game 1\r\n'
  awk 'BEGIN { g = "FPSWDC"; srand(3)
    for (i = 0; i < 1000000; i++)
      printf "%s%s n\r\n", substr(g, int(rand() * 6) + 1, 1), substr(g, int(rand() * 6) + 1, 1) }'
  printf 'Gestures\r\nLeft: ??\r\nRight: ??\r\n'
} > "$page"

failures=0
ran_out=0
# run LIMIT_MB EXPECT ARGS...: EXPECT is "done", "out" (of memory) or "either".
run() {
  local limit=$1 expect=$2
  shift 2
  (ulimit -v $((limit * 1024)) && exec "$analyze" "$@") 2>"$work/err" | tail -c 2 > "$work/end"
  local status=${PIPESTATUS[0]} got end
  # A whole report ends in a line break, the JSON object in "}" and a line break.
  end=$(od -An -tx1 "$work/end" | tr -d ' \n')
  if [ "$status" = 0 ] && [ ! -s "$work/err" ] && [[ $end == *0a ]] &&
     { [[ " $* " != *" --json "* ]] || [ "$end" = 7d0a ]; }; then
    got=done
  elif [ "$status" = 1 ] && [ "$(cat "$work/err")" = "kr-analyze: out of memory" ]; then
    got=out
    ran_out=$((ran_out + 1))
  else
    got="exit status $status, stderr '$(head -c 300 "$work/err")'"
  fi
  if [ "$got" = "$expect" ] || { [ "$expect" = either ] && { [ "$got" = done ] || [ "$got" = out ]; }; }; then
    echo "ok   ${limit} MB $*: $got"
  else
    echo "FAIL ${limit} MB $*: $got, expected $expect"
    failures=$((failures + 1))
  fi
}

run 64 done --json SWFP SSD
run 64 done SWFP SSD
for limit in 64 160 1024; do
  for mode in "" --json; do
    expect=either
    [ "$limit" = 64 ] && expect=out
    [ "$limit" = 1024 ] && expect=done
    run "$limit" "$expect" --page "$page" $mode
  done
done
if [ "$failures" -ne 0 ]; then
  echo "$failures runs failed"
  exit 1
fi
echo "every run reported in full or said that memory ran out ($ran_out times)"
