#!/bin/sh
# Runs a Windows program under Wine for the cross build: quietly, in a private prefix, with
# the directories of its DLLs on Wine's search path, at addresses that do not change from run
# to run. Exits with the program's status.
#   wine-run.sh [--prefix=DIR] [--path=DIR]... LOADER PROGRAM [ARG]...
set -eu
winepath=
while :; do
  case "${1:-}" in
    --prefix=*) WINEPREFIX=${1#--prefix=}; export WINEPREFIX ;;
    --path=*)
      # Z: is Wine's drive for the Unix root.
      dir=$(printf 'Z:%s' "${1#--path=}" | tr / '\\')
      winepath=${winepath:+$winepath;}$dir ;;
    *) break ;;
  esac
  shift
done
[ $# -ge 2 ] || { echo "usage: wine-run.sh [--prefix=DIR] [--path=DIR]... LOADER PROGRAM [ARG]..." >&2; exit 2; }
if [ -n "$winepath" ]; then
  WINEPATH=$winepath${WINEPATH:+;$WINEPATH}
  export WINEPATH
fi
# Wine keeps the QT_ variables of the build machine from Windows programs; WINEQT_... reach
# them as QT_..., so the tests' QT_QPA_PLATFORM and the like are passed on that way.
for var in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
  eval "export WINE$var=\"\$$var\""
done
export WINEDEBUG="${WINEDEBUG:--all}"
# No prompts to install Wine's .NET and browser engine into a new prefix, and no menu
# entries in the user's desktop menus for what is installed in it.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
# Without address randomization. Debian's loader is not position-independent and comes without
# Wine's preloader, so the kernel puts its heap anywhere in the gigabyte above it; now and
# then that covers the page that Wine must map at 0x7ffe0000 for every program, which then
# ends with status 1 ("failed to map the shared user data", which WINEDEBUG=-all keeps quiet).
exec setarch "$(uname -m)" -R "$@"
