#!/usr/bin/env bash
# Checks an installed tree: exactly the expected files, programs that run from the prefix
# (kr with no display at all) and carry no RPATH, and icons as large as their directories say.
#   install_check.sh prefix app-id version with-ui(1|0) print-module-dir
set -u
prefix=$1 id=$2 version=$3 ui=$4 modules=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/check_lib.sh"

expected=$(kr_expected_files "$id" "$ui" "$modules")
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  fail "the installed files are not the expected ones (< expected, > installed):"
  diff <(echo "$expected") <(echo "$actual")
fi

for program in "$prefix"/bin/*; do
  if readelf -d "$program" | grep -E -q '\((RPATH|RUNPATH)\)'; then
    fail "$program has a library search path: $(readelf -d "$program" | grep -E 'RPATH|RUNPATH')"
  fi
done

out=$("$prefix/bin/kr-analyze" --version 2>&1)
status=$?
[ "$status" -eq 0 ] && [ "$out" = "kr-analyze $version" ] ||
  fail "kr-analyze --version: status $status, output '$out'"

out=$("$prefix/bin/kr-analyze" --json SWFP SSD)
status=$?
[ "$status" -eq 0 ] || fail "kr-analyze --json SWFP SSD ended with status $status"
for text in '"book":"KR Standard"' '"history":"SWFP"' '"history":"SSD"' '"name":"Cause Light Wounds"'; do
  [[ "$out" == *"$text"* ]] || fail "kr-analyze --json SWFP SSD (status $status) lacks $text: $out"
done

if [ "$ui" = 1 ]; then
  # xcb with no display: a window would abort, so only a program that never makes one passes.
  out=$(nodisplay "$prefix/bin/kr" --version 2>&1)
  status=$?
  [ "$status" -eq 0 ] && [ "$out" = "kr $version" ] ||
    fail "kr --version without a display: status $status, output '$out'"

  for png in "$prefix"/share/icons/hicolor/*x*/apps/*.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    # Width and height are the big-endian words at bytes 16 and 20 of the PNG header.
    read -r w3 w2 w1 w0 h3 h2 h1 h0 < <(od -An -tu1 -j16 -N8 "$png")
    got="$(((w3 << 24) | (w2 << 16) | (w1 << 8) | w0))x$(((h3 << 24) | (h2 << 16) | (h1 << 8) | h0))"
    [ "$got" = "$size" ] || fail "$png is $got"
  done
fi

kr_finish "the installed tree is complete and runs"
