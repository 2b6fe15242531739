#!/usr/bin/env bash
# The installed man pages render without a warning, carry the sections a reader looks for
# and the program's version, and kr-analyze.1's battle page example is what the installed
# kr-analyze prints for that page.
#   man_check.sh prefix version battle812.txt
set -u
prefix=$1 version=$2 page812=$3
source "$(cd "$(dirname "$0")" && pwd)/check_lib.sh"
command -v man >/dev/null || { echo "skipped: no man"; exit 77; }

for page in "$prefix"/share/man/man1/*.1; do
  name=$(basename "$page")
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$name: man warns: $warnings"
  warnings=$(groff -ww -z -man "$page" 2>&1)
  [ -z "$warnings" ] || fail "$name: groff warns: $warnings"
  text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT EXAMPLES; do
    grep -qx "$section" <<<"$text" || fail "$name has no $section section"
  done
  [[ "$(tail -n1 <<<"$text")" == "kr $version "* ]] || fail "$name's footer is not of kr $version"
done

# The lines between the command and .EE, with roff's escaped minus signs made plain.
analyze_page="$prefix/share/man/man1/kr-analyze.1"
example=$(sed -n '/^\$ kr\\-analyze \\-\\-page battle812.txt$/,/^\.EE$/p' "$analyze_page" |
  sed -e '1d' -e '$d' -e 's/\\-/-/g')
real=$(cd "$(dirname "$page812")" && "$prefix/bin/kr-analyze" --page "$(basename "$page812")")
if [ -z "$example" ] || [ "$example" != "$real" ]; then
  fail "kr-analyze.1's example differs from the program (< page, > program):"
  diff <(echo "$example") <(echo "$real")
fi

kr_finish "the man pages render cleanly and match the programs"
