#!/usr/bin/env bash
# kr-analyze on 10 MB battle pages of the costliest shapes, with its wall time and peak
# resident memory (from /usr/bin/time). Targets: under 1 s and under 10 times the page.
#   bench/hostile_page.sh [build-dir]      (KR_ANALYZE=path compares another build)
# The pages, written once into the build directory:
#   many-spells  as many spells as fit of the alternation broken in its middle, each as long
#                as the analysis reads turns, and both histories the alternation;
#   one-spell    one spell of the broken alternation and both histories the alternation, each
#                over a third of the page.
set -euo pipefail
build=$(realpath "${1:-$(dirname "$0")/../build}")
analyze=$(realpath "${KR_ANALYZE:-$build/cli/kr-analyze}")
[ -x "$analyze" ] || { echo "hostile_page.sh: $analyze is missing; build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "hostile_page.sh: /usr/bin/time is missing (package time)" >&2; exit 1; }
pages="$build/bench/hostile_pages"
mkdir -p "$pages"

# "FSFS..." of $1 characters.
alternation() { head -c "$1" < <(yes FS | tr -d '\n'); }
# The alternation of $1 characters broken in its middle: its long beginnings fail only there.
broken() { alternation $(($1 / 2)); printf FF; alternation $(($1 / 2 - 2)); }

limit=4096
size=10000000
if [ ! -s "$pages/many-spells.txt" ]; then
  spell=$(broken "$limit")
  history=$(alternation "$limit")
  {
    printf 'Spellbook for Game 1\r\n'
    count=$(((size - 3 * limit) / (limit + 16)))
    for ((i = 0; i < count; i++)); do printf '%s Long %d\r\n' "$spell" "$i"; done
    printf 'Gestures\r\nLeft: %s\r\nRight: %s\r\n' "$history" "$history"
  } > "$pages/many-spells.txt"
fi
if [ ! -s "$pages/one-spell.txt" ]; then
  {
    printf 'Spellbook for Game 1\r\n'
    third=$((size / 3 - 20))
    broken "$third"; printf ' Long\r\nGestures\r\nLeft: '
    alternation "$third"; printf '\r\nRight: '
    alternation "$third"; printf '\r\n'
  } > "$pages/one-spell.txt"
fi

for page in many-spells one-spell; do
  file="$pages/$page.txt"
  bytes=$(stat -c %s "$file")
  for mode in text json; do
    args=(--page "$file")
    [ "$mode" = json ] && args+=(--json)
    /usr/bin/time -f '%e %M' -o "$pages/time.txt" "$analyze" "${args[@]}" > /dev/null
    read -r seconds kilobytes < "$pages/time.txt"
    awk -v page="$page" -v mode="$mode" -v s="$seconds" -v kb="$kilobytes" -v bytes="$bytes" 'BEGIN {
      ratio = kb * 1024 / bytes
      printf "%-12s %-5s %6.2f s  peak %7.1f MB = %5.1f x the page of %.1f MB  %s\n", page, mode, s,
             kb / 1024, ratio, bytes / 1e6, (s < 1 && ratio < 10) ? "(targets met)" : "(over a target)"
    }'
  done
done
