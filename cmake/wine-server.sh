#!/bin/sh
# Starts or ends the Wine server of a prefix of the cross build.
#   wine-server.sh start|stop PREFIX LOADER
# A server that Wine starts by itself begins to shut down as soon as its last program has
# ended (Debian's wineserver runs with -p0), and a program that starts while it does so may
# be ended with status 1 and no output. So the programs of a test run share one server that
# runs until it is ended: start runs it (ending any server the prefix has left) and the
# session's own processes, stop ends it with its programs.
set -eu
usage="usage: wine-server.sh start|stop PREFIX LOADER"
action=${1:?$usage}
prefix=${2:?$usage}
loader=${3:?$usage}
server=$(dirname "$loader")/wineserver
[ -x "$server" ] || server=wineserver
WINEPREFIX=$prefix
export WINEPREFIX

end() {
  [ -d "$prefix" ] || return 0
  "$server" -k 2>/dev/null || true
  "$server" -w
}

case "$action" in
  start)
    end
    # It goes to the background once it listens; without its output, which would keep the
    # caller's pipes open. Should stop never come (an interrupted run), it ends by itself an
    # hour after its last program, longer than any test takes.
    "$server" -p3600 </dev/null >/dev/null 2>&1
    # The first program of a session starts the session's own processes (services and the
    # like), which keep its output open until the server ends: here that is a program whose
    # output goes nowhere, not the first test's, whose pipes would never close.
    "$(dirname "$0")/wine-run.sh" --prefix="$prefix" "$loader" cmd.exe /c exit \
      </dev/null >/dev/null 2>&1 ;;
  stop) end ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
