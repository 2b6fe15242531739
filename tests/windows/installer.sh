#!/usr/bin/env bash
# The Windows installer under Wine, on a private virtual X server, in both of its modes: a
# silent install for all users (/AllUsers, into Program Files) and one for the current user
# (/CurrentUser, into the user's own programs folder), each also into a folder of its own
# (/D=), each holding the files of the ZIP with the notices of what it bundles, registered for
# "Open with" and in Settings with its size and no placeholder web page; the installed
# kr-analyze.exe and kr.exe run from the installed folder alone; a second installation in the
# other mode or in another folder is refused; while kr.exe runs, the installer and the
# uninstaller refuse and change nothing, silently however the uninstaller is started, and
# interactively when kr starts after they did; every window is titled "kr Setup" or
# "kr Uninstall"; a silent uninstall leaves the prefix's files and registry as they were; and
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
kr_installed_wine "$@"
unset WINEPATH QT_PLUGIN_PATH
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$installer" ] || fail "no installer $installer"
[ -f "$zip" ] || fail "no ZIP $zip"
[ -d "$prefix/drive_c" ] || fail "no Wine prefix at '$prefix'"

pid='' wm='' ui=''
kr_start_window_manager || exit 1
# A home of its own for Wine, empty, where its menu builder would write entries and icons.
home=$(mktemp -d)
export HOME=$home
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
# A folder of the user's own to install into with /D=, made before, as one picks a folder.
apps="$prefix/drive_c/Apps"
trap 'kill $pid $ui $wm 2>/dev/null; kr_end_wine "${wine[@]}"; rm -rf "$home" "$apps"' EXIT
kr_begin_wine "${wine[@]}"

# The prefix's files, without the temporary ones, and without the user's programs folder once
# it is empty: Windows keeps that folder, as other programs install there too.
files() {
  (cd "$prefix/drive_c" && find . -path '*/Temp' -prune -o \
     -path './users/*/AppData/Local/Programs' -empty -prune -o -print | sort)
}
# A folder's files with their sizes and times, to see that nothing touched them.
stamps() { (cd "$1" && find . -type f -printf '%p %s %T@\n' | sort); }
# A value of a key; "(Default)", the key's own.
reg_value() {
  local which=(/v "$2")
  [ "$2" = "(Default)" ] && which=(/ve)
  "${wine[@]}" reg query "$1" "${which[@]}" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
# A key with its values and subkeys, as reg prints them.
reg_tree() { "${wine[@]}" reg query "$1" /s 2>/dev/null | tr -d '\r'; }
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\kr'
vendor_key="Software\\$organization"
open_with_key='Software\Classes\Applications\kr.exe'
# The shortcuts in any Start menu folder named kr.
shortcuts() { (cd "$prefix/drive_c" && find . -path '*/Start Menu/Programs/kr/*' -name '*.lnk'); }

for root in HKLM HKCU; do
  "${wine[@]}" reg query "$root\\$uninstall_key" >/dev/null 2>&1 &&
    fail "the prefix holds kr from an earlier, interrupted run; delete $prefix/.kr-ready and build again"
done
mkdir -p "$apps"
before=$(files)
zipped=$(python3 -c '
import sys, zipfile
for name in sorted(zipfile.ZipFile(sys.argv[1]).namelist()):
    if not name.endswith("/"):
        print(name.split("/", 1)[1])' "$zip" | sort)

# The visible windows titled exactly $1, but for window $2.
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "${2:-none}"; }
# Waits up to 30 s for a window titled exactly $1 other than window $2 (a message box takes
# its program's title); sets $shown to it.
wait_window() {
  for _ in $(seq 60); do
    shown=$(windows_named "$1" "${2:-}" | head -n1)
    [ -n "$shown" ] && return 0
    sleep 0.5
  done
  return 1
}
# Cancels the message box $shown of the installer or uninstaller started as $ui, called $1,
# which asked to close kr: it ends with status 2, having changed no installed file.
cancel_refusal() {
  kr_activate "$shown"
  xdotool key Escape  # Cancel
  for _ in $(seq 60); do kill -0 "$ui" 2>/dev/null || break; sleep 0.5; done
  kill -0 "$ui" 2>/dev/null && fail "$1 after Cancel: still running"
  wait "$ui"
  status=$?
  ui=
  [ "$status" -eq 2 ] || fail "$1 ended with status $status after Cancel, not 2"
  [ "$(stamps "$dir")" = "$stamped" ] || fail "$1, cancelled, changed installed files:
$(diff <(echo "$stamped") <(stamps "$dir"))"
}
# Presses key $1 ($2: its button) in the uninstaller's window $shown and waits until the
# uninstaller, started as $ui, has closed every window and ended.
uninstaller_ends_on() {
  kr_activate "$shown"
  xdotool key "$1"
  for _ in $(seq 60); do [ -z "$(windows_named "kr Uninstall")" ] && break; sleep 0.5; done
  [ -z "$(windows_named "kr Uninstall")" ] || fail "the uninstaller did not end on $2"
  wait "$ui"
  ui=
}
# Starts the installed kr.exe and waits for its window; sets $pid and $win.
start_kr() {
  QT_QPA_PLATFORM=windows "${wine[@]}" "$bin/kr.exe" &
  pid=$!
  kr_wait_for_window "kr - KR Standard spell book" "$pid" ||
    fail "the installed kr.exe shows no window 'kr - KR Standard spell book'"
}
end_kr() {
  kr_exit_through_menu "$win" "$pid" || fail "the installed kr.exe did not end through File > Exit"
  pid=
}

# install MODE [FOLDER]: installs silently in MODE (AllUsers or CurrentUser), into FOLDER if
# given (/D=), and checks the result; sets $dir and $location, the installed folder in Unix
# and Windows terms, and $root, the registry root of its entries.
install() {
  local mode=$1 folder=${2:-}
  root=HKLM
  [ "$mode" = CurrentUser ] && root=HKCU
  "${wine[@]}" "$installer" /S "/$mode" ${folder:+"/D=$folder"} ||
    fail "the installer (/$mode ${folder:+/D=$folder}) ended with status $?"
  location=$(reg_value "$root\\$uninstall_key" InstallLocation)
  [ -n "$location" ] || fail "/$mode: no uninstall entry $root\\$uninstall_key"
  dir=$("${wine[@]}" winepath -u "$location" 2>/dev/null | tr -d '\r')
  dir=${dir%/}
  if [ -n "$folder" ]; then
    [ "$location" = "$folder" ] || fail "/$mode /D=$folder installed into $location"
  else
    case "$mode" in
      AllUsers) [[ "$location" == 'C:\Program Files\kr' ]] || fail "/AllUsers installed into $location" ;;
      CurrentUser) [[ "$location" == *'\AppData\Local\Programs\kr' ]] ||
                     fail "/CurrentUser installed into $location, not the user's programs folder" ;;
    esac
  fi
  for file in bin/kr.exe bin/kr-analyze.exe bin/qt.conf bin/Qt6Core.dll bin/Qt6Widgets.dll \
              bin/libstdc++-6.dll bin/plugins/platforms/qwindows.dll \
              bin/plugins/imageformats/qsvg.dll bin/Qt6Svg.dll \
              bin/kr_print.dll bin/Qt6PrintSupport.dll \
              bin/translations/kr_de.qm bin/translations/qtbase_de.qm help/kr.html \
              Uninstall.exe kr-uninstall.exe; do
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
  links=$(shortcuts)
  [ "$(basename "$links")" = kr.lnk ] || fail "/$mode: the Start menu's kr folders hold: $links"
  # The shortcut's target, in the ANSI or UTF-16 strings of the link.
  python3 -c '
import sys
link = open(sys.argv[1], "rb").read()
target = sys.argv[2] + "\\bin\\kr.exe"
sys.exit(0 if target.encode() in link or target.encode("utf-16-le") in link else 1)' \
    "$prefix/drive_c/$links" "$location" || fail "/$mode: the shortcut does not lead to $location\\bin\\kr.exe"
  local entry icon uninstall size
  entry=$(reg_tree "$root\\$uninstall_key")
  icon=$(reg_value "$root\\$uninstall_key" DisplayIcon)
  [ "$icon" = "$location\\bin\\kr.exe" ] || fail "/$mode: DisplayIcon '$icon'"
  uninstall=$(reg_value "$root\\$uninstall_key" UninstallString)
  [ "$uninstall" = "\"$location\\Uninstall.exe\" /$mode" ] || fail "/$mode: UninstallString '$uninstall'"
  # Settings shows the size, in KiB: that of the folder, give or take a block a file.
  size=$(reg_value "$root\\$uninstall_key" EstimatedSize)
  local kib
  kib=$(find "$dir" -type f -printf '%s\n' | awk '{sum += $1} END {print int(sum / 1024)}')
  [[ "$size" == 0x* ]] && (( size >= kib - 16 && size <= kib + 16 )) ||
    fail "/$mode: EstimatedSize '$size', the folder holds $kib KiB"
  # This build's web host is a placeholder: no web page is named, and no value names the host.
  for value in HelpLink URLInfoAbout; do
    [ -z "$(reg_value "$root\\$uninstall_key" "$value")" ] || fail "/$mode: $value is set:
$entry"
  done
  grep -Eiq '\.(example|invalid)\b' <<<"$entry" && fail "/$mode: the uninstall entry names a placeholder host:
$entry"
  "${wine[@]}" reg query "$root\\$vendor_key\\kr" >/dev/null 2>&1 ||
    fail "/$mode: no installer's registry key $root\\$vendor_key\\kr"
  # Explorer's "Open with" for the types of saved pages.
  local open_with command
  open_with=$(reg_tree "$root\\$open_with_key")
  command=$(reg_value "$root\\$open_with_key\\shell\\open\\command" '(Default)')
  [ "$command" = "\"$location\\bin\\kr.exe\" \"%1\"" ] || fail "/$mode: the Open with command is '$command'"
  for type in .txt .htm .html; do
    grep -q "^ *$type *REG_SZ" <<<"$(reg_tree "$root\\$open_with_key\\SupportedTypes")" ||
      fail "/$mode: $type is not among the supported types:
$open_with"
  done
  local installed
  installed=$(cd "$dir" && find . -type f ! -name Uninstall.exe ! -name kr-uninstall.exe |
                sed 's|^\./||' | sort)
  [ "$installed" = "$zipped" ] || fail "/$mode: the ZIP and the installed folder differ:
$(diff <(echo "$zipped") <(echo "$installed"))"
  echo "ok   /$mode: installed into $location ($(echo "$installed" | wc -l) files, as in the ZIP, with the notices), $((size)) KiB in Settings with no web page, Open with for .txt, .htm and .html, the Start menu shortcut kr\\kr.lnk alone"
}

# gone MODE WHAT: checks that nothing of the installation is left.
gone() {
  local mode=$1
  [ -e "$dir" ] && fail "/$mode: still there after uninstalling: $(cd "$dir" && find . | head)"
  for key in "$uninstall_key" "$vendor_key" "$open_with_key"; do
    "${wine[@]}" reg query "$root\\$key" >/dev/null 2>&1 && fail "/$mode: $root\\$key is still there"
  done
  local after
  after=$(files)
  [ "$before" = "$after" ] || fail "/$mode: uninstalling left the prefix changed:
$(diff <(echo "$before") <(echo "$after"))"
  echo "ok   /$mode: $2: no file and no registry entry left, the maker's key and Open with included"
}

# uninstall MODE: uninstalls silently as Settings' QuietUninstallString says, which ends at once
# and leaves the uninstaller to go on from its copy, and checks that nothing is left.
uninstall() {
  local mode=$1 quiet
  quiet=$(reg_value "$root\\$uninstall_key" QuietUninstallString)
  [ "$quiet" = "\"$location\\Uninstall.exe\" /$mode /S" ] || fail "/$mode: QuietUninstallString '$quiet'"
  "${wine[@]}" "$dir/Uninstall.exe" "/$mode" /S || fail "the uninstaller ended with status $?"
  for _ in $(seq 120); do [ -e "$dir" ] || break; sleep 0.5; done
  gone "$mode" uninstalled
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

# A second installation beside it: for the current user, or for all users in another folder.
stamped=$(stamps "$dir")
registry=$(reg_tree "HKLM\\$uninstall_key")
for second in "/CurrentUser" "/AllUsers /D=C:\\Apps\\kr"; do
  # shellcheck disable=SC2086  # the switches, one word each
  "${wine[@]}" "$installer" /S $second
  status=$?
  [ "$status" -eq 3 ] || fail "with kr installed for all users, the silent installer $second ended with status $status, not 3"
  "${wine[@]}" reg query "HKCU\\$uninstall_key" >/dev/null 2>&1 && fail "$second made a second uninstall entry"
  [ "$(shortcuts | wc -l)" -eq 1 ] || fail "$second made a second shortcut: $(shortcuts)"
  [ -z "$(ls -A "$apps")" ] || fail "$second installed into C:\\Apps: $(ls -A "$apps")"
  [ "$(stamps "$dir")" = "$stamped" ] && [ "$(reg_tree "HKLM\\$uninstall_key")" = "$registry" ] ||
    fail "$second changed the installation there is"
done
echo "ok   a second installation, for the current user or in another folder, is refused (status 3) and changes nothing"
# Interactively, for the current user: on Install the folder page says so and stays.
"${wine[@]}" "$installer" /CurrentUser &
ui=$!
wait_window "kr Setup" || fail "no installer window titled 'kr Setup'"
setup=$shown
for key in Return alt+a Return Return; do  # welcome, licence, mode (for you), folder
  kr_activate "$setup"
  sleep 1
  xdotool key "$key"
done
wait_window "kr Setup" "$setup" || fail "Install for the current user beside kr for all users: no message"
kr_activate "$shown"
xdotool key Return  # OK
for _ in $(seq 20); do [ "$(windows_named "kr Setup" | wc -l)" -eq 1 ] && break; sleep 0.5; done
[ "$(windows_named "kr Setup")" = "$setup" ] || fail "the installer did not stay on its page after the message"
kill "$ui" 2>/dev/null
wait "$ui" 2>/dev/null
ui=
"${wine[@]}" reg query "HKCU\\$uninstall_key" >/dev/null 2>&1 && fail "the interactive installer made a second uninstall entry"
[ "$(stamps "$dir")" = "$stamped" ] || fail "the interactive installer changed the installation there is"
echo "ok   interactively, the installer for the current user says that kr is installed for all users, and stays on its page"

start_kr
echo "ok   the installed kr.exe shows its window"
# While kr runs its files cannot be replaced: all refuse silently with a status of their own,
# the uninstaller as it is started by hand and as Settings' QuietUninstallString starts it.
"${wine[@]}" "$installer" /S /AllUsers
status=$?
[ "$status" -eq 2 ] || fail "with kr.exe running, the silent installer ended with status $status, not 2"
for switches in "/S /AllUsers" "/AllUsers /S"; do
  # shellcheck disable=SC2086  # the switches, one word each
  "${wine[@]}" "$dir/Uninstall.exe" $switches
  status=$?
  [ "$status" -eq 2 ] || fail "with kr.exe running, Uninstall.exe $switches ended with status $status, not 2"
done
# An uninstaller that had started would be removing files by now.
sleep 2
[ "$(stamps "$dir")" = "$stamped" ] || fail "with kr.exe running, installed files changed:
$(diff <(echo "$stamped") <(stamps "$dir"))"
[ "$(reg_tree "HKLM\\$uninstall_key")" = "$registry" ] || fail "with kr.exe running, the uninstall entry changed"
echo "ok   while kr.exe runs, the silent installer and uninstaller end with status 2 and change nothing"
# Started by hand, Uninstall.exe asks to close kr first, in a box titled as the uninstaller's
# windows are; on Cancel it ends.
"${wine[@]}" "$dir/Uninstall.exe" /AllUsers &
ui=$!
wait_window "kr Uninstall" || fail "Uninstall.exe with kr.exe running: no message titled 'kr Uninstall'"
cancel_refusal Uninstall.exe
echo "ok   while kr.exe runs, Uninstall.exe asks to close it, and on Cancel ends with status 2"
end_kr

# kr started after the installer and the uninstaller did, while they show their pages: when
# the user goes on they ask to close it, and on Cancel they end, having changed nothing.
"${wine[@]}" "$installer" &
ui=$!
wait_window "kr Setup" ||
  fail "no installer window titled 'kr Setup': $(xdotool search --name kr getwindowname %@ 2>/dev/null)"
setup=$shown
start_kr
# Welcome, licence, mode and folder, each page titled "kr Setup" with nothing after.
for key in Return alt+a Return Return; do
  kr_activate "$setup"
  sleep 1
  [ "$(xdotool getwindowname "$setup")" = "kr Setup" ] ||
    fail "an installer page is titled '$(xdotool getwindowname "$setup")'"
  xdotool key "$key"
done
wait_window "kr Setup" "$setup" || fail "Install with kr.exe running: no message"
cancel_refusal "the installer"
end_kr
"${wine[@]}" "$dir/Uninstall.exe" /AllUsers &
ui=$!
wait_window "kr Uninstall" || fail "no uninstaller window titled 'kr Uninstall'"
uninstaller=$shown
start_kr
kr_activate "$uninstaller"
xdotool key Return  # Uninstall
wait_window "kr Uninstall" "$uninstaller" || fail "Uninstall with kr.exe running: no message"
uninstaller_ends_on Escape Cancel
[ "$(stamps "$dir")" = "$stamped" ] || fail "the uninstaller, cancelled, changed installed files:
$(diff <(echo "$stamped") <(stamps "$dir"))"
[ "$(reg_tree "HKLM\\$uninstall_key")" = "$registry" ] || fail "the uninstaller, cancelled, changed the uninstall entry"
echo "ok   kr.exe started after them: the installer (status 2) and the uninstaller ask to close it and, cancelled, change nothing; the installer's pages are titled 'kr Setup'"
end_kr

"${wine[@]}" "$installer" /S /AllUsers || fail "once kr.exe has ended, the installer ended with status $?"
[ "$(stamps "$dir")" != "$stamped" ] || fail "once kr.exe has ended, the installer replaced no file"
echo "ok   once kr.exe has ended, the silent installer installs over it"
uninstall AllUsers

install AllUsers 'C:\Apps\kr'
uninstall AllUsers

install CurrentUser
report=$("${wine[@]}" "$dir/bin/kr-analyze.exe" --page "$page") || fail "the per-user kr-analyze.exe failed"
[[ "$report" == "Spell book: Custom (#812)"* ]] || fail "the per-user kr-analyze.exe reports: $report"
echo "ok   the per-user kr-analyze.exe reads the battle page"
# The uninstaller as Settings starts it, through its pages: each titled "kr Uninstall".
"${wine[@]}" "$dir/Uninstall.exe" /CurrentUser &
ui=$!
wait_window "kr Uninstall" ||
  fail "no uninstaller window titled 'kr Uninstall': $(xdotool search --name 'Uninstall' getwindowname %@ 2>/dev/null)"
kr_activate "$shown"
xdotool key Return  # Uninstall
for _ in $(seq 120); do [ -e "$dir" ] || break; sleep 0.5; done
wait_window "kr Uninstall" || fail "the uninstaller's last page is not titled 'kr Uninstall'"
uninstaller_ends_on Return Finish
gone CurrentUser "uninstalled through the uninstaller's pages, each titled 'kr Uninstall'"

install CurrentUser 'C:\Apps\kr'
uninstall CurrentUser

left=$(cd "$home" && find . -mindepth 1 | head)
[ -z "$left" ] || fail "Wine wrote into the user's home: $left"
echo "ok   the user's home stays empty: no menu entries or icons"
