#!/usr/bin/env bash
# Builds the Windows installer (NSIS) and ZIP of kr in build-windows/ and prints their paths.
# Needs Qt for Windows (see scripts/windows.sh); installs the missing packages first.
#   scripts/package-windows.sh [--sign CERT.pfx [--timestamp URL]]
# --sign signs both programs, the uninstaller and the installer with osslsigncode, with the
# certificate and key of CERT.pfx (PKCS #12; its password, if any, in KR_SIGN_PASSWORD);
# --timestamp has the timestamp server at URL (RFC 3161) countersign every signature, which
# keeps it valid once the certificate has expired.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/package-windows.sh [--sign CERT.pfx [--timestamp URL]]"
sign=
timestamp=
while [ $# -gt 0 ]; do
  case "$1" in
    --sign) sign=$(realpath "${2:?$usage}")
            [ -f "$sign" ] || { echo "package-windows.sh: no certificate $sign" >&2; exit 2; }
            shift 2 ;;
    --timestamp) timestamp=${2:?$usage}; shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
if [ -n "$timestamp" ] && [ -z "$sign" ]; then
  echo "package-windows.sh: --timestamp needs --sign" >&2
  exit 2
fi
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
(cd "$KR_WINDOWS_BUILD" && KR_SIGN_PFX=$sign KR_SIGN_TIMESTAMP=$timestamp cpack -G "NSIS;ZIP" >/dev/null)
if [ -n "$sign" ] && [ -z "$timestamp" ]; then
  echo "package-windows.sh: the signatures are untimestamped and become invalid when the certificate expires; --timestamp URL has them timestamped" >&2
fi
realpath "$KR_WINDOWS_BUILD"/kr-*-win64.exe "$KR_WINDOWS_BUILD"/kr-*-win64.zip
