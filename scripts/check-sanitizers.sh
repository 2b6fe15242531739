#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# (the asan preset) and runs the whole test suite there: the core, kr-analyze, the fuzz
# regressions, the Qt tests and the real-window tests under Xvfb. Any sanitizer report fails
# its test, and the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
kr_install_packages

jobs=$(kr_jobs_capped)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The sanitizers' options are the test preset's.
ctest --preset asan -j "$jobs"
