#!/bin/sh
# Creates a Wine prefix of the cross build, afresh. Headless (Wine's null display driver, so
# that programs without a window on screen need no X server) unless --x11 is given.
#   wine-prefix.sh [--x11] PREFIX LOADER
set -eu
display=null
if [ "${1:-}" = --x11 ]; then display=x11; shift; fi
prefix=${1:?usage: wine-prefix.sh [--x11] PREFIX LOADER}
loader=${2:?usage: wine-prefix.sh [--x11] PREFIX LOADER}
ready=$prefix/.kr-ready

here=$(dirname "$0")
"$here/wine-server.sh" stop "$prefix" "$loader"
rm -rf "$prefix"
run() { "$here/wine-run.sh" --prefix="$prefix" "$loader" "$@"; }
echo "Creating the Wine prefix $prefix"
run wineboot --init
if [ "$display" = null ]; then
  run reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
fi
# No menu entries or icons for what is installed here in the user's desktop menus (an
# empty value disables the program).
run reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /d '' /f >/dev/null
# The dialog and message fonts that Windows draws in Segoe UI 9 pt: Wine names fonts that it
# lacks here, which would fall back to a serif font. Liberation Sans has Arial's metrics.
fonts=$prefix/kr-fonts.reg
python3 - "$fonts" <<'PYTHON'
import struct, sys

face = "Liberation Sans"
# LOGFONTW: 9 pt at 96 dpi, normal weight, the default character set.
logfont = struct.pack("<5l8B64s", -12, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0,
                      face.encode("utf-16-le"))
value = ",".join(f"{byte:02x}" for byte in logfont)
lines = ["REGEDIT4", "",
         r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]"]
lines += [f'"{name}"="{face}"' for name in ("MS Shell Dlg", "MS Shell Dlg 2", "Tahoma", "Segoe UI")]
lines += ["", r"[HKEY_CURRENT_USER\Control Panel\Desktop\WindowMetrics]"]
lines += [f'"{name}"=hex:{value}'
          for name in ("MessageFont", "MenuFont", "StatusFont", "CaptionFont", "SmCaptionFont",
                       "IconFont")]
open(sys.argv[1], "w", encoding="ascii").write("\r\n".join(lines) + "\r\n")
PYTHON
run regedit /S "$fonts"
# The prefix is complete once its server has written the registry and ended.
"$here/wine-server.sh" stop "$prefix" "$loader"
touch "$ready"
