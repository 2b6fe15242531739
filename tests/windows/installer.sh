#!/usr/bin/env bash
# The Windows installer under Wine, on a private virtual X server: a silent install into
# the Wine prefix, holding the files of the ZIP; the installed kr-analyze.exe and kr.exe run
# from the installed folder alone; then a silent uninstall that leaves the prefix's files as
# they were.
#   installer.sh INSTALLER ZIP PAGE VERSION ORGANIZATION EMULATOR...
# EMULATOR is cmake/wine-run.sh with its options and Wine's loader; its DLL paths are
# dropped, so that the installed programs find everything in their own folder or fail.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine_x11.sh
source "$here/wine_x11.sh"
kr_require_tools xvfb-run xdotool
kr_run_in_xvfb "$@"

usage="usage: installer.sh INSTALLER ZIP PAGE VERSION ORGANIZATION EMULATOR..."
installer=${1:?$usage}
zip=${2:?$usage}
page=${3:?$usage}
project_version=${4:?$usage}
organization=${5:?$usage}
shift 5
wine=()
prefix=
for word in "$@"; do
  case "$word" in
    --path=*) ;;
    --prefix=*) prefix=${word#--prefix=}; wine+=("$word") ;;
    *) wine+=("$word") ;;
  esac
done
unset WINEPATH QT_PLUGIN_PATH
trap 'kr_end_wine "${wine[@]}"' EXIT
[ -f "$installer" ] || { echo "FAIL: no installer $installer"; exit 1; }
[ -f "$zip" ] || { echo "FAIL: no ZIP $zip"; exit 1; }
[ -d "$prefix/drive_c" ] || { echo "FAIL: no Wine prefix at '$prefix'"; exit 1; }

fail() { echo "FAIL: $*"; exit 1; }
# The prefix's files, without the temporary ones.
files() { (cd "$prefix/drive_c" && find . -path '*/Temp' -prune -o -print | sort); }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\kr'

before=$(files)
"${wine[@]}" "$installer" /S || fail "the installer ended with status $?"
dir="$prefix/drive_c/Program Files/kr"
bin=$dir/bin
for file in bin/kr.exe bin/kr-analyze.exe bin/qt.conf bin/Qt6Core.dll bin/Qt6Widgets.dll \
            bin/libstdc++-6.dll bin/plugins/platforms/qwindows.dll \
            bin/plugins/iconengines/qsvgicon.dll bin/Qt6Svg.dll \
            bin/translations/kr_de.qm bin/translations/qtbase_de.qm Uninstall.exe; do
  [ -f "$dir/$file" ] || fail "not installed: $file"
done
shortcut=$(cd "$prefix/drive_c" && find . -path '*/Start Menu/Programs/kr/kr.lnk')
[ -n "$shortcut" ] || fail "no Start menu shortcut kr/kr.lnk"
# The shortcut's target, in the ANSI or UTF-16 strings of the link.
python3 -c '
import sys
link = open(sys.argv[1], "rb").read()
target = "\\kr\\bin\\kr.exe"
sys.exit(0 if target.encode() in link or target.encode("utf-16-le") in link else 1)' \
  "$prefix/drive_c/$shortcut" || fail "the shortcut does not lead to kr\\bin\\kr.exe"
"${wine[@]}" reg query "$uninstall_key" /v DisplayName >/dev/null 2>&1 ||
  fail "no uninstall entry $uninstall_key"
"${wine[@]}" reg query "HKLM\\Software\\$organization\\kr" >/dev/null 2>&1 ||
  fail "no installer's registry key HKLM\\Software\\$organization\\kr"
echo "ok   installed into C:\\Program Files\\kr, with the Start menu shortcut $shortcut"
installed=$(cd "$dir" && find . -type f ! -name Uninstall.exe | sed 's|^\./||' | sort)
zipped=$(python3 -c '
import sys, zipfile
for name in sorted(zipfile.ZipFile(sys.argv[1]).namelist()):
    if not name.endswith("/"):
        print(name.split("/", 1)[1])' "$zip" | sort)
[ "$installed" = "$zipped" ] || fail "the ZIP and the installed folder differ:
$(diff <(echo "$zipped") <(echo "$installed"))"
echo "ok   the ZIP holds the installed files ($(echo "$installed" | wc -l)), without the uninstaller"

version=$("${wine[@]}" "$bin/kr-analyze.exe" --version 2>&1)
status=$?
[ "$status" -eq 0 ] && [ "$version" = "kr-analyze $project_version" ] ||
  fail "the installed kr-analyze.exe --version ended with status $status: $version"
echo "ok   the installed kr-analyze.exe --version: $version"
report=$("${wine[@]}" "$bin/kr-analyze.exe" --page "$page") || fail "the installed kr-analyze.exe failed"
[[ "$report" == "Spell book: Custom (#812)"* ]] || fail "the installed kr-analyze.exe reports: $report"
echo "ok   the installed kr-analyze.exe reads the battle page"

kr_start_window_manager
QT_QPA_PLATFORM=windows "${wine[@]}" "$bin/kr.exe" &
pid=$!
trap 'kill $pid $wm 2>/dev/null; kr_end_wine "${wine[@]}"' EXIT
kr_wait_for_window "kr - KR Standard spell book" "$pid" ||
  fail "the installed kr.exe shows no window 'kr - KR Standard spell book'"
echo "ok   the installed kr.exe shows its window"
kr_exit_through_menu "$win" "$pid" || fail "the installed kr.exe did not end through File > Exit"
trap 'kill $wm 2>/dev/null; kr_end_wine "${wine[@]}"' EXIT

"${wine[@]}" "$dir/Uninstall.exe" /S || fail "the uninstaller ended with status $?"
# The uninstaller works from a copy of itself and returns at once.
for _ in $(seq 120); do [ -e "$dir" ] || break; sleep 0.5; done
[ -e "$dir" ] && fail "still there after uninstalling: $(cd "$dir" && find . | head)"
"${wine[@]}" reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstall entry is still there"
"${wine[@]}" reg query "HKLM\\Software\\$organization\\kr" >/dev/null 2>&1 &&
  fail "the installer's registry key is still there"
after=$(files)
[ "$before" = "$after" ] || fail "uninstalling left the prefix changed:
$(diff <(echo "$before") <(echo "$after"))"
echo "ok   uninstalled: no file and no registry entry left"
