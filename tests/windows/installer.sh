#!/usr/bin/env bash
# The Windows installer under Wine, on a private virtual X server, in both of its modes: a
# silent install for all users (/AllUsers, into Program Files) and one for the current user
# (/CurrentUser, into the user's own programs folder), each holding the files of the ZIP with
# the notices of what it bundles; the installed kr-analyze.exe and kr.exe run from the
# installed folder alone; while kr.exe runs, the installer and the uninstaller refuse and
# change nothing; a silent uninstall leaves the prefix's files and registry as they were; and
# the user's home, an empty folder here, stays empty (no menu entries or icons from Wine).
#   installer.sh INSTALLER ZIP PAGE VERSION ORGANIZATION EMULATOR...
# EMULATOR is cmake/wine-run.sh with its options and Wine's loader; its DLL paths are
# dropped, so that the installed programs find everything in their own folder or fail.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine_x11.sh
source "$here/wine_x11.sh"
kr_require_tools Xvfb xauth mcookie xdotool xprop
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
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$installer" ] || fail "no installer $installer"
[ -f "$zip" ] || fail "no ZIP $zip"
[ -d "$prefix/drive_c" ] || fail "no Wine prefix at '$prefix'"

pid='' wm=''
kr_start_window_manager
# A home of its own for Wine, empty, where its menu builder would write entries and icons.
home=$(mktemp -d)
export HOME=$home
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
trap 'kill $pid $wm 2>/dev/null; kr_end_wine "${wine[@]}"; rm -rf "$home"' EXIT
kr_begin_wine "${wine[@]}"

# The prefix's files, without the temporary ones, and without the user's programs folder once
# it is empty: Windows keeps that folder, as other programs install there too.
files() {
  (cd "$prefix/drive_c" && find . -path '*/Temp' -prune -o \
     -path './users/*/AppData/Local/Programs' -empty -prune -o -print | sort)
}
# A folder's files with their sizes and times, to see that nothing touched them.
stamps() { (cd "$1" && find . -type f -printf '%p %s %T@\n' | sort); }
reg_value() { "${wine[@]}" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\kr'
vendor_key="Software\\$organization"

for root in HKLM HKCU; do
  "${wine[@]}" reg query "$root\\$uninstall_key" >/dev/null 2>&1 &&
    fail "the prefix holds kr from an earlier, interrupted run; delete $prefix/.kr-ready and build again"
done
before=$(files)
zipped=$(python3 -c '
import sys, zipfile
for name in sorted(zipfile.ZipFile(sys.argv[1]).namelist()):
    if not name.endswith("/"):
        print(name.split("/", 1)[1])' "$zip" | sort)

# install MODE: installs silently in MODE (AllUsers or CurrentUser) and checks the result;
# sets $dir and $location, the installed folder in Unix and Windows terms, and $root, the
# registry root of its entries.
install() {
  local mode=$1
  root=HKLM
  [ "$mode" = CurrentUser ] && root=HKCU
  "${wine[@]}" "$installer" /S "/$mode" || fail "the installer (/$mode) ended with status $?"
  location=$(reg_value "$root\\$uninstall_key" InstallLocation)
  [ -n "$location" ] || fail "/$mode: no uninstall entry $root\\$uninstall_key"
  dir=$("${wine[@]}" winepath -u "$location" 2>/dev/null | tr -d '\r')
  dir=${dir%/}
  case "$mode" in
    AllUsers) [[ "$location" == 'C:\Program Files\kr' ]] || fail "/AllUsers installed into $location" ;;
    CurrentUser) [[ "$location" == *'\AppData\Local\Programs\kr' ]] ||
                   fail "/CurrentUser installed into $location, not the user's programs folder" ;;
  esac
  for file in bin/kr.exe bin/kr-analyze.exe bin/qt.conf bin/Qt6Core.dll bin/Qt6Widgets.dll \
              bin/libstdc++-6.dll bin/plugins/platforms/qwindows.dll \
              bin/plugins/imageformats/qsvg.dll bin/Qt6Svg.dll \
              bin/kr_print.dll bin/Qt6PrintSupport.dll \
              bin/translations/kr_de.qm bin/translations/qtbase_de.qm help/kr.html \
              Uninstall.exe; do
    [ -f "$dir/$file" ] || fail "/$mode: not installed: $file"
  done
  # The notices: kr's licence, Qt's LGPL and the MinGW runtime's (GCC's runtime library
  # exception, winpthreads), each recognised by its own words.
  local notice
  for notice in "kr.txt|MIT License" "kr.txt|Copyright (c) [0-9]* $organization" \
                "Qt-LGPL-3.0.txt|GNU LESSER GENERAL PUBLIC LICENSE" "Qt-LGPL-3.0.txt|Version 3" \
                "Qt-GPL-3.0.txt|GNU GENERAL PUBLIC LICENSE" \
                "MinGW-libgcc_s_seh.txt|GCC RUNTIME LIBRARY EXCEPTION" \
                "MinGW-libwinpthread.txt|winpthreads"; do
    grep -q "${notice#*|}" "$dir/licenses/${notice%%|*}" 2>/dev/null ||
      fail "/$mode: licenses/${notice%%|*} lacks '${notice#*|}'"
  done
  local links
  links=$(cd "$prefix/drive_c" && find . -path '*/Start Menu/Programs/kr/*' -name '*.lnk')
  [ "$(basename "$links")" = kr.lnk ] || fail "/$mode: the Start menu's kr folder holds: $links"
  # The shortcut's target, in the ANSI or UTF-16 strings of the link.
  python3 -c '
import sys
link = open(sys.argv[1], "rb").read()
target = "\\kr\\bin\\kr.exe"
sys.exit(0 if target.encode() in link or target.encode("utf-16-le") in link else 1)' \
    "$prefix/drive_c/$links" || fail "/$mode: the shortcut does not lead to kr\\bin\\kr.exe"
  local icon uninstall
  icon=$(reg_value "$root\\$uninstall_key" DisplayIcon)
  [[ "$icon" == *'\kr\bin\kr.exe' && "$icon" != */* ]] || fail "/$mode: DisplayIcon '$icon'"
  uninstall=$(reg_value "$root\\$uninstall_key" UninstallString)
  [[ "$uninstall" == *"Uninstall.exe\" /$mode" ]] || fail "/$mode: UninstallString '$uninstall'"
  "${wine[@]}" reg query "$root\\$vendor_key\\kr" >/dev/null 2>&1 ||
    fail "/$mode: no installer's registry key $root\\$vendor_key\\kr"
  local installed
  installed=$(cd "$dir" && find . -type f ! -name Uninstall.exe | sed 's|^\./||' | sort)
  [ "$installed" = "$zipped" ] || fail "/$mode: the ZIP and the installed folder differ:
$(diff <(echo "$zipped") <(echo "$installed"))"
  echo "ok   /$mode: installed into $location ($(echo "$installed" | wc -l) files, as in the ZIP, with the notices), the Start menu shortcut kr\\kr.lnk alone"
}

# uninstall MODE: uninstalls silently and checks that nothing is left.
uninstall() {
  local mode=$1
  "${wine[@]}" "$dir/Uninstall.exe" /S "/$mode" || fail "the uninstaller ended with status $?"
  # The uninstaller works from a copy of itself and returns at once.
  for _ in $(seq 120); do [ -e "$dir" ] || break; sleep 0.5; done
  [ -e "$dir" ] && fail "/$mode: still there after uninstalling: $(cd "$dir" && find . | head)"
  "${wine[@]}" reg query "$root\\$uninstall_key" >/dev/null 2>&1 && fail "/$mode: the uninstall entry is still there"
  "${wine[@]}" reg query "$root\\$vendor_key" >/dev/null 2>&1 &&
    fail "/$mode: the maker's registry key $root\\$vendor_key is still there"
  local after
  after=$(files)
  [ "$before" = "$after" ] || fail "/$mode: uninstalling left the prefix changed:
$(diff <(echo "$before") <(echo "$after"))"
  echo "ok   /$mode: uninstalled: no file and no registry entry left, the maker's key included"
}

install AllUsers
bin=$dir/bin
version=$("${wine[@]}" "$bin/kr-analyze.exe" --version 2>&1)
status=$?
[ "$status" -eq 0 ] && [ "$version" = "kr-analyze $project_version" ] ||
  fail "the installed kr-analyze.exe --version ended with status $status: $version"
echo "ok   the installed kr-analyze.exe --version: $version"
report=$("${wine[@]}" "$bin/kr-analyze.exe" --page "$page") || fail "the installed kr-analyze.exe failed"
[[ "$report" == "Spell book: Custom (#812)"* ]] || fail "the installed kr-analyze.exe reports: $report"
echo "ok   the installed kr-analyze.exe reads the battle page"

QT_QPA_PLATFORM=windows "${wine[@]}" "$bin/kr.exe" &
pid=$!
kr_wait_for_window "kr - KR Standard spell book" "$pid" ||
  fail "the installed kr.exe shows no window 'kr - KR Standard spell book'"
echo "ok   the installed kr.exe shows its window"
# While kr runs its files cannot be replaced: both refuse silently with a status of their own.
stamped=$(stamps "$dir")
"${wine[@]}" "$installer" /S /AllUsers
status=$?
[ "$status" -ne 0 ] || fail "with kr.exe running, the silent installer ended with status 0"
# _?= runs the uninstaller in place, so that its own status is the one seen; it takes the
# rest of the command line as the folder, so the folder is given by its short name, which
# has no space for Wine to quote.
short=$("${wine[@]}" winepath -s "$location" 2>/dev/null | tr -d '\r')
"${wine[@]}" "$dir/Uninstall.exe" /S /AllUsers "_?=$short"
un_status=$?
[ "$un_status" -ne 0 ] || fail "with kr.exe running, the silent uninstaller ended with status 0"
[ "$(stamps "$dir")" = "$stamped" ] || fail "with kr.exe running, installed files changed:
$(diff <(echo "$stamped") <(stamps "$dir"))"
echo "ok   while kr.exe runs, the silent installer (status $status) and uninstaller (status $un_status) change nothing"
kr_exit_through_menu "$win" "$pid" || fail "the installed kr.exe did not end through File > Exit"
pid=
"${wine[@]}" "$installer" /S /AllUsers || fail "once kr.exe has ended, the installer ended with status $?"
[ "$(stamps "$dir")" != "$stamped" ] || fail "once kr.exe has ended, the installer replaced no file"
echo "ok   once kr.exe has ended, the silent installer installs over it"
uninstall AllUsers

install CurrentUser
report=$("${wine[@]}" "$dir/bin/kr-analyze.exe" --page "$page") || fail "the per-user kr-analyze.exe failed"
[[ "$report" == "Spell book: Custom (#812)"* ]] || fail "the per-user kr-analyze.exe reports: $report"
echo "ok   the per-user kr-analyze.exe reads the battle page"
# The uninstaller as Settings starts it: its window is titled "kr Uninstall", nothing after.
"${wine[@]}" "$dir/Uninstall.exe" /CurrentUser &
shown=
for _ in $(seq 60); do
  shown=$(xdotool search --name '^kr Uninstall$' 2>/dev/null | head -n1)
  [ -n "$shown" ] && break
  sleep 0.5
done
[ -n "$shown" ] || fail "no uninstaller window titled 'kr Uninstall': $(xdotool search --name 'Uninstall' getwindowname %@ 2>/dev/null)"
kr_activate "$shown"
xdotool key Escape  # Cancel
for _ in $(seq 40); do xdotool search --name '^kr Uninstall$' >/dev/null 2>&1 || break; sleep 0.5; done
xdotool search --name '^kr Uninstall$' >/dev/null 2>&1 && fail "the uninstaller's window did not close on Escape"
echo "ok   the uninstaller's window is titled 'kr Uninstall'"
uninstall CurrentUser

left=$(cd "$home" && find . -mindepth 1 | head)
[ -z "$left" ] || fail "Wine wrote into the user's home: $left"
echo "ok   the user's home stays empty: no menu entries or icons"
