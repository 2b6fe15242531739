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

qt=$(kr_windows_qt)
[ -n "$qt" ] || kr_windows_no_qt_note

# The Linux kr-analyze, for the comparison (in build-windows/linux/).
cmake --preset linux-analyze >/dev/null
cmake --build --preset linux-analyze -j "$(kr_jobs_capped)"

kr_windows_build "$qt" -DKR_LINUX_ANALYZE="$PWD/$KR_WINDOWS_BUILD/linux/cli/kr-analyze"
ctest --test-dir "$KR_WINDOWS_BUILD" --output-on-failure -j "$(kr_jobs_capped)"
# What the tests of the shipped programs saw, step by step.
awk '/Testing: windows\./ {name = $3} /^Output:/ && name {show = 1; print "--- " name; next}
     /<end of output>/ {show = 0; name = ""} show && !/^-+$/' \
  "$KR_WINDOWS_BUILD/Testing/Temporary/LastTest.log"

echo "Windows build and tests passed in $(($(date +%s) - start)) s:"
ls -1 "$KR_WINDOWS_BUILD"/cli/kr-analyze.exe "$KR_WINDOWS_BUILD"/ui/kr.exe \
  "$KR_WINDOWS_BUILD"/kr-*-win64.exe "$KR_WINDOWS_BUILD"/kr-window.png 2>/dev/null || true
