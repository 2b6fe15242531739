#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs each for SECONDS (default 60), on inputs of up to 64 KiB: long
# spells and histories take other paths than short ones. An input slower than one second
# counts as a failure, as does a crash, a leak or a broken invariant; the input is kept in
# build-fuzz/artifacts/ and the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

seconds="${1:-60}"
kr_ensure_packages cmake ninja-build clang libclang-rt-14-dev libcli11-dev nlohmann-json3-dev

build=build-fuzz
# The fuzz preset: clang with libFuzzer and the sanitizers, optimised with the assertions kept.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(kr_jobs_capped)"

mkdir -p "$build/artifacts"
status=0
for target in page analysis book html; do
  # The fuzzer writes what it finds into the first corpus directory: a scratch copy, so that
  # the checked-in seeds stay as they are.
  work="$build/corpus/$target"
  mkdir -p "$work"
  seeds=(fuzz/corpus/"$target")
  [ -d fuzz/regressions/"$target" ] && seeds+=(fuzz/regressions/"$target")
  [ "$target" = page ] || [ "$target" = html ] && seeds+=(tests/data)
  dict=fuzz/page.dict
  [ "$target" = html ] && dict=fuzz/html.dict
  echo "== fuzz_$target for ${seconds}s"
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=1 \
      -print_final_stats=1 -dict="$dict" -artifact_prefix="$build/artifacts/$target-" \
      "$work" "${seeds[@]}"; then
    echo "fuzz_$target failed; the input is in $build/artifacts/" >&2
    status=1
  fi
done
exit "$status"
