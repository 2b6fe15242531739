#!/usr/bin/env bash
# Start-up of kr against a bare QMainWindow with the same bars, both on one virtual X server:
# the time from exec to the first paint of the window, and the resident memory then; and
# the first paint of kr started with a saved page of 100 MB (kr FILE), which the window reads
# once it has painted. The runs take turns between the three; the report gives the medians
# and the median of the per-round ratios to the bare window. Targets: kr at most 1.15 times
# the bare window to the first paint, with the page too, and at most 1.10 times its resident
# memory (without the page, which the window is reading by then).
#   bench/startup.sh [build-dir] [rounds]      (defaults: build, 40)
# KR=path/to/kr compares another build of kr (an older one, say) with the same bare window.
# The first paint is reported by a probe plugin (first_paint_probe.cpp) that Qt loads into
# either program through QT_QPA_GENERIC_PLUGINS; it ends the program right after.
set -euo pipefail
build=$(realpath "${1:-$(dirname "$0")/../build}")
rounds=${2:-40}
kr=$(realpath "${KR:-$build/ui/kr}")
bare="$build/bench/bench_bare_window"
plugins="$build/bench/probe_plugins"
tool="$build/bench/bench_page_tool"
for file in "$kr" "$bare" "$plugins/generic/libkr_first_paint_probe.so" "$tool"; do
  [ -e "$file" ] || { echo "startup.sh: $file is missing; build first" >&2; exit 1; }
done
# The usual shape of page, grown to 100 MB (some 900,000 spells), written once.
page="$build/bench/analyze_pages/big-100MB.txt"
mkdir -p "$(dirname "$page")"
[ -s "$page" ] || "$tool" big 100000000 "$page"
command -v Xvfb >/dev/null || { echo "startup.sh: Xvfb is missing" >&2; exit 1; }
source "$(dirname "$0")/../tests/ui/x11_helpers.sh"

# shellcheck disable=SC2016  # expanded by the inner shell
kr_xvfb_run "-screen 0 1024x768x24" env KR="$kr" BARE="$bare" PLUGINS="$plugins" \
  ROUNDS="$rounds" PAGE="$page" bash -c '
  set -euo pipefail
  export QT_QPA_PLATFORM=xcb QT_PLUGIN_PATH="$PLUGINS" QT_QPA_GENERIC_PLUGINS=krfirstpaint
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap "rm -rf \"$XDG_RUNTIME_DIR\"" EXIT
  # One run of the program and its arguments: prints "microseconds-to-first-paint
  # resident-kilobytes".
  measure() {
    local t0 line
    t0=${EPOCHREALTIME/./}
    line=$(timeout 20 "$@")
    [[ $line =~ first_paint_us=([0-9]+)\ rss_kb=([0-9]+) ]] ||
      { echo "no first paint from $*" >&2; exit 1; }
    echo "$(( BASH_REMATCH[1] - t0 )) ${BASH_REMATCH[2]}"
  }
  # Warm the file cache and the X server before counting.
  for _ in 1 2 3; do
    measure "$BARE" >/dev/null; measure "$KR" >/dev/null; measure "$KR" "$PAGE" >/dev/null
  done
  # Each round in another order of the three.
  for ((i = 0; i < ROUNDS; i++)); do
    case $((i % 3)) in
      0) b=$(measure "$BARE"); k=$(measure "$KR"); p=$(measure "$KR" "$PAGE") ;;
      1) k=$(measure "$KR"); p=$(measure "$KR" "$PAGE"); b=$(measure "$BARE") ;;
      2) p=$(measure "$KR" "$PAGE"); b=$(measure "$BARE"); k=$(measure "$KR") ;;
    esac
    echo "$k $b $p"
  done
' | awk -v rounds="$rounds" '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
    return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { kt[NR] = $1; kr[NR] = $2; bt[NR] = $3; br[NR] = $4; pt[NR] = $5
    tr[NR] = $1 / $3; rr[NR] = $2 / $4; pr[NR] = $5 / $3 }
  END {
    if (NR != rounds) { print "startup.sh: only " NR " of " rounds " rounds ran" > "/dev/stderr"; exit 1 }
    t = median(tr, NR); r = median(rr, NR); p = median(pr, NR)
    printf "rounds: %d\n", NR
    printf "first paint  kr %.1f ms  bare %.1f ms  median ratio %.3f %s\n",
           median(kt, NR) / 1000, median(bt, NR) / 1000, t, (t <= 1.15 ? "(target met)" : "(over 1.15)")
    printf "resident     kr %.1f MB  bare %.1f MB  median ratio %.3f %s\n",
           median(kr, NR) / 1024, median(br, NR) / 1024, r, (r <= 1.10 ? "(target met)" : "(over 1.10)")
    printf "first paint, kr with a 100 MB page %.1f ms  median ratio %.3f %s\n",
           median(pt, NR) / 1000, p, (p <= 1.15 ? "(target met)" : "(over 1.15)")
  }'
