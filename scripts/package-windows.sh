#!/usr/bin/env bash
# Builds the Windows installer (NSIS) and ZIP of kr in build-windows/ and prints their paths.
# Needs Qt for Windows (see scripts/windows.sh); installs the missing packages first.
#   scripts/package-windows.sh [--sign CERT.pfx]
# --sign signs both programs and the installer with osslsigncode, with the certificate and
# key of CERT.pfx (PKCS #12; its password, if any, in KR_SIGN_PASSWORD).
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/package-windows.sh [--sign CERT.pfx]"
sign=
case "${1:-}" in
  "") ;;
  --sign) sign=$(realpath "${2:?$usage}")
          [ -f "$sign" ] || { echo "package-windows.sh: no certificate $sign" >&2; exit 2; } ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
source scripts/setup.sh
source scripts/windows.sh
kr_ensure_packages "${KR_WINDOWS_PACKAGES[@]}"
qt=$(kr_windows_qt)
if [ -z "$qt" ]; then
  kr_windows_no_qt_note
  echo "package-windows.sh: the installer needs kr.exe, so it needs Qt for Windows" >&2
  exit 1
fi
kr_windows_build "$qt" >/dev/null
(cd "$KR_WINDOWS_BUILD" && KR_SIGN_PFX=$sign cpack -G "NSIS;ZIP" >/dev/null)
realpath "$KR_WINDOWS_BUILD"/kr-*-win64.exe "$KR_WINDOWS_BUILD"/kr-*-win64.zip
