#!/usr/bin/env bash
# kr-analyze's own time and peak memory on large pages, text and JSON, against its targets:
#   every-spell  spells of two gestures against "??" on both hands, so that every spell is
#                finished and in progress on both hands (the largest report a page can ask
#                for): at 1 MB under 0.5 s and under 10 times the page, and the cost per
#                megabyte no more than 1.5 times as high at 2 and 4 MB (linear);
#   big          the usual shape grown large (spells with names of about 100 bytes, short
#                histories): at 10 and 100 MB within 4 times the floor, a program that only
#                reads the page as kr-analyze does and writes as many bytes, run in turn with
#                kr-analyze, and under 2.5 times the page; shown too without the parser's
#                share (its own time in-process, the making of the page's book included),
#                which is the rest of kr-analyze's part.
#   bench/analyze_page.sh [build-dir]   (KR_ANALYZE=path measures another build; KR_RUNS=n
#                                        runs per figure, 5 unless set: the median time and
#                                        the greatest peak are shown)
set -euo pipefail
build=$(realpath "${1:-$(dirname "$0")/../build}")
analyze=$(realpath "${KR_ANALYZE:-$build/cli/kr-analyze}")
tool=$build/bench/bench_page_tool
runs=${KR_RUNS:-5}
for program in "$analyze" "$tool"; do
  [ -x "$program" ] || { echo "analyze_page.sh: $program is missing; build first" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "analyze_page.sh: /usr/bin/time is missing (package time)" >&2; exit 1; }
pages="$build/bench/analyze_pages"
mkdir -p "$pages"
out="$pages/report.out"
trap 'rm -f "$out" "$pages/time.txt"' EXIT

# measure COMMAND...: "SECONDS KILOBYTES BYTES", the median wall time and the greatest peak
# resident memory of $runs runs, and the bytes written to standard output. The time is taken
# to the nanosecond around the run (/usr/bin/time counts hundredths), the memory by time.
measure() {
  local times=() peak=0 start end kilobytes
  for ((run = 0; run < runs; run++)); do
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$pages/time.txt" "$@" > "$out"
    end=$(date +%s%N)
    read -r kilobytes < "$pages/time.txt"
    times+=("$(awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }')")
    ((kilobytes > peak)) && peak=$kilobytes
  done
  printf '%s %s %s\n' "$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")" \
    "$peak" "$(stat -c %s "$out")"
}

# against_floor PAGE ARGS...: "SECONDS FLOOR KILOBYTES", kr-analyze on PAGE with ARGS and the
# floor for its report run in turn $runs times: the median times, kr-analyze's greatest peak.
against_floor() {
  local page=$1 times=() floors=() peak=0 start end kilobytes bytes
  shift
  for ((run = 0; run < runs; run++)); do
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$pages/time.txt" "$analyze" --page "$page" "$@" > "$out"
    end=$(date +%s%N)
    read -r kilobytes < "$pages/time.txt"
    times+=("$(awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }')")
    ((kilobytes > peak)) && peak=$kilobytes
    bytes=$(stat -c %s "$out")
    start=$(date +%s%N)
    "$tool" floor "$page" "$bytes" > "$out"
    end=$(date +%s%N)
    floors+=("$(awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }')")
  done
  median() { printf '%s\n' "$@" | sort -g | sed -n "$(((runs + 1) / 2))p"; }
  printf '%s %s %s\n' "$(median "${times[@]}")" "$(median "${floors[@]}")" "$peak"
}

page_of() {  # page_of SHAPE MEGABYTES: the page's file, written once
  local file="$pages/$1-$2MB.txt"
  [ -s "$file" ] || "$tool" "$1" $(($2 * 1000000)) "$file"
  echo "$file"
}

status=0
report() {  # report LABEL PAGE SECONDS KILOBYTES VERDICT
  awk -v label="$1" -v bytes="$(stat -c %s "$2")" -v s="$3" -v kb="$4" -v verdict="$5" 'BEGIN {
    printf "%-24s %7.3f s  peak %8.1f MB = %5.2f x the page  %s\n", label, s, kb / 1024,
           kb * 1024 / bytes, verdict
  }'
  [[ $5 == *over* ]] && status=1
  return 0
}

echo "kr-analyze: $analyze ($runs runs each)"
for mode in text json; do
  args=()
  [ "$mode" = json ] && args=(--json)
  per_mb=()
  for mb in 1 2 4; do
    page=$(page_of every "$mb")
    read -r seconds kilobytes bytes < <(measure "$analyze" --page "$page" "${args[@]}")
    per_mb+=("$(awk -v s="$seconds" -v mb="$mb" 'BEGIN { print s / mb }')")
    verdict=""
    if [ "$mb" = 1 ]; then
      verdict=$(awk -v s="$seconds" -v kb="$kilobytes" -v b="$(stat -c %s "$page")" \
        'BEGIN { print (s < 0.5 && kb * 1024 < 10 * b) ? "(targets met)" : "(over a target)" }')
    else
      verdict=$(awk -v one="${per_mb[0]}" -v this="${per_mb[-1]}" 'BEGIN {
        printf "%.2f x the cost per MB at 1 MB %s", this / one, this <= 1.5 * one ? "(linear)" : "(over a target)"
      }')
    fi
    report "every-spell ${mb} MB $mode" "$page" "$seconds" "$kilobytes" "$verdict"
  done
  for mb in 10 100; do
    page=$(page_of big "$mb")
    read -r seconds floor kilobytes < <(against_floor "$page" "${args[@]}")
    parse=$("$tool" parse "$page" "$runs")
    verdict=$(awk -v s="$seconds" -v f="$floor" -v p="$parse" -v kb="$kilobytes" \
      -v b="$(stat -c %s "$page")" 'BEGIN {
      printf "%.2f x the floor of %.3f s, %.2f x without parsing (%.3f s) %s", s / f, f,
             (s - p / 1000) / f, p / 1000,
             (s <= 4 * f && kb * 1024 < 2.5 * b) ? "(targets met)" : "(over a target)"
    }')
    report "big ${mb} MB $mode" "$page" "$seconds" "$kilobytes" "$verdict"
  done
done
exit "$status"
