#!/usr/bin/env bash
# Start-up of kr against a bare QMainWindow with the same bars, both on one virtual X server:
# the time from exec to the first paint of the window, and the resident memory then.
# The runs alternate between the two programs; the report gives the medians and the median
# of the per-pair ratios. Targets: kr at most 1.15 times the bare window to the first paint,
# and at most 1.10 times its resident memory.
#   bench/startup.sh [build-dir] [pairs]      (defaults: build, 40)
# KR=path/to/kr compares another build of kr (an older one, say) with the same bare window.
# The first paint is reported by a probe plugin (first_paint_probe.cpp) that Qt loads into
# either program through QT_QPA_GENERIC_PLUGINS; it ends the program right after.
set -euo pipefail
build=$(realpath "${1:-$(dirname "$0")/../build}")
pairs=${2:-40}
kr=$(realpath "${KR:-$build/ui/kr}")
bare="$build/bench/bench_bare_window"
plugins="$build/bench/probe_plugins"
for file in "$kr" "$bare" "$plugins/generic/libkr_first_paint_probe.so"; do
  [ -e "$file" ] || { echo "startup.sh: $file is missing; build first" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "startup.sh: Xvfb is missing" >&2; exit 1; }
source "$(dirname "$0")/../tests/ui/x11_helpers.sh"

# shellcheck disable=SC2016  # expanded by the inner shell
kr_xvfb_run "-screen 0 1024x768x24" env KR="$kr" BARE="$bare" PLUGINS="$plugins" \
  PAIRS="$pairs" bash -c '
  set -euo pipefail
  export QT_QPA_PLATFORM=xcb QT_PLUGIN_PATH="$PLUGINS" QT_QPA_GENERIC_PLUGINS=krfirstpaint
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap "rm -rf \"$XDG_RUNTIME_DIR\"" EXIT
  # One run: prints "microseconds-to-first-paint resident-kilobytes".
  measure() {
    local t0 line
    t0=${EPOCHREALTIME/./}
    line=$(timeout 20 "$1")
    [[ $line =~ first_paint_us=([0-9]+)\ rss_kb=([0-9]+) ]] ||
      { echo "no first paint from $1" >&2; exit 1; }
    echo "$(( BASH_REMATCH[1] - t0 )) ${BASH_REMATCH[2]}"
  }
  # Warm the file cache and the X server before counting.
  for _ in 1 2 3; do measure "$BARE" >/dev/null; measure "$KR" >/dev/null; done
  for ((i = 0; i < PAIRS; i++)); do
    if ((i % 2)); then k=$(measure "$KR"); b=$(measure "$BARE");
    else b=$(measure "$BARE"); k=$(measure "$KR"); fi
    echo "$k $b"
  done
' | awk -v pairs="$pairs" '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
    return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { kt[NR] = $1; kr[NR] = $2; bt[NR] = $3; br[NR] = $4; tr[NR] = $1 / $3; rr[NR] = $2 / $4 }
  END {
    if (NR != pairs) { print "startup.sh: only " NR " of " pairs " pairs ran" > "/dev/stderr"; exit 1 }
    t = median(tr, NR); r = median(rr, NR)
    printf "pairs: %d\n", NR
    printf "first paint  kr %.1f ms  bare %.1f ms  median ratio %.3f %s\n",
           median(kt, NR) / 1000, median(bt, NR) / 1000, t, (t <= 1.15 ? "(target met)" : "(over 1.15)")
    printf "resident     kr %.1f MB  bare %.1f MB  median ratio %.3f %s\n",
           median(kr, NR) / 1024, median(br, NR) / 1024, r, (r <= 1.10 ? "(target met)" : "(over 1.10)")
  }'
