#!/bin/sh
# Creates the Wine prefix of the cross build once. Headless (Wine's null display driver, so
# that programs without a window on screen need no X server) unless --x11 is given.
#   wine-prefix.sh [--x11] PREFIX LOADER
set -eu
display=null
if [ "${1:-}" = --x11 ]; then display=x11; shift; fi
prefix=${1:?usage: wine-prefix.sh [--x11] PREFIX LOADER}
loader=${2:?usage: wine-prefix.sh [--x11] PREFIX LOADER}
ready=$prefix/.kr-ready
[ -f "$ready" ] && exit 0

here=$(dirname "$0")
run() { "$here/wine-run.sh" --prefix="$prefix" "$loader" "$@"; }
echo "Creating the Wine prefix $prefix"
run wineboot --init
if [ "$display" = null ]; then
  run reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
fi
# The prefix is complete once its server has written the registry and ended.
server=$(dirname "$loader")/wineserver
[ -x "$server" ] || server=wineserver
WINEPREFIX=$prefix "$server" -w
touch "$ready"
