#!/usr/bin/env bash
# Cross-builds kr for 64-bit Windows with MinGW-w64 into build-windows/ and runs every test
# there under Wine: the tests of core, import, cli and ui, kr-analyze.exe against the Linux
# kr-analyze, the real window on a private virtual X server, and the installer. Installs
# what is missing first. Without Qt for Windows (see scripts/windows.sh) it builds and tests
# the platform-free half only.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source scripts/windows.sh
start=$(date +%s)
kr_ensure_packages "${KR_WINDOWS_PACKAGES[@]}"

qt_toolchain=$(kr_windows_qt)
[ -n "$qt_toolchain" ] || kr_windows_no_qt_note

# The Linux kr-analyze, for the comparison.
linux=$KR_WINDOWS_BUILD/linux
cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKR_BUILD_UI=OFF \
  -DKR_BUILD_TESTS=OFF -DKR_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$linux" -j "$(kr_jobs_capped)" --target kr-analyze

kr_windows_build "$qt_toolchain" -DKR_LINUX_ANALYZE="$PWD/$linux/cli/kr-analyze"
(cd "$KR_WINDOWS_BUILD" && ctest --output-on-failure -j "$(kr_jobs_capped)")
# What the tests of the shipped programs saw, step by step.
awk '/Testing: windows\./ {name = $3} /^Output:/ && name {show = 1; print "--- " name; next}
     /<end of output>/ {show = 0; name = ""} show && !/^-+$/' \
  "$KR_WINDOWS_BUILD/Testing/Temporary/LastTest.log"

echo "Windows build and tests passed in $(($(date +%s) - start)) s:"
ls -1 "$KR_WINDOWS_BUILD"/cli/kr-analyze.exe "$KR_WINDOWS_BUILD"/ui/kr.exe \
  "$KR_WINDOWS_BUILD"/kr-*-win64.exe "$KR_WINDOWS_BUILD"/kr-window.png 2>/dev/null || true
