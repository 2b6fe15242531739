#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs the whole test suite there: the core, kr-analyze, the fuzz regressions, the Qt
# tests and the real-window tests under Xvfb. Any sanitizer report fails its test, and the
# script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
kr_install_packages

build=build-asan
jobs=$(kr_jobs_capped)
if [ ! -f "$build/CMakeCache.txt" ]; then
  # Optimised, so that the suite stays quick, with the assertions kept. Warnings stay
  # warnings here (CI unset): under the sanitizers' instrumentation GCC reports bounds that
  # are not there, and the normal build is the one that holds the code to no warnings.
  env -u CI cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
fi
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
