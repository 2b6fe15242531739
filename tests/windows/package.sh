#!/usr/bin/env bash
# The Windows installer and ZIP, made as scripts/package-windows.sh makes them: CPack and
# makensis (which takes warnings for errors) say nothing of a warning, and the installer's
# licence page gets LICENSE with each paragraph on one line, for the page to wrap.
#   package.sh CPACK CPACK_CONFIG LICENSE
set -u
usage="usage: package.sh CPACK CPACK_CONFIG LICENSE"
cpack=${1:?$usage}
config=${2:?$usage}
license=${3:?$usage}
fail() { echo "FAIL: $*"; exit 1; }

out=$(cd "$(dirname "$config")" && "$cpack" -G "NSIS;ZIP" --config "$config" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 0 ] || fail "cpack ended with status $status"
grep -qi "warning" <<<"$out" && fail "packaging warns"
echo "ok   packaging printed no warning"

page=$(sed -n 's/^set(CPACK_RESOURCE_FILE_LICENSE "\(.*\)")$/\1/p' "$config")
nsi=$(dirname "$config")/_CPack_Packages/win64/NSIS/project.nsi
grep -qF "MUI_PAGE_LICENSE \"$page\"" "$nsi" || fail "the licence page does not show $page"
python3 - "$license" "$page" <<'PYTHON' || exit 1
import sys
license, page = (open(name, encoding="utf-8").read() for name in sys.argv[1:])
paragraphs = [" ".join(p.split()) for p in license.strip().split("\n\n")]
shown = page.strip().split("\n\n")
if shown != paragraphs or any("\n" in p for p in shown):
    print("FAIL: the licence page's text is not LICENSE's paragraphs, one a line:\n" + page)
    sys.exit(1)
print(f"ok   the licence page shows LICENSE's {len(shown)} paragraphs, each on one line")
PYTHON
