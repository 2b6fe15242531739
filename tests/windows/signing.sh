#!/usr/bin/env bash
# The Windows packages signed as scripts/package-windows.sh --sign signs them, with a
# throw-away certificate made here and a timestamp server's address: every signature is asked
# for a timestamp from that server (osslsigncode is a stand-in here that notes its arguments
# and signs without one, so that no test needs the network); the installer and both programs
# in the ZIP carry a signature by that certificate, and so do Uninstall.exe and the
# uninstaller that the signed installer writes when it is run; no signature names a
# placeholder web page; signed without a timestamp server, the output says so.
#   signing.sh CPACK CPACK_CONFIG PACKAGE_NAME EMULATOR...
# EMULATOR is cmake/wine-run.sh with its options and Wine's loader, to run the installer.
set -u
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: signing.sh CPACK CPACK_CONFIG PACKAGE_NAME EMULATOR..."
for tool in osslsigncode openssl python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
# shellcheck source=wine_x11.sh
source "$here/wine_x11.sh"
kr_require_tools Xvfb xauth mcookie
kr_run_in_xvfb "$@"

cpack=${1:?$usage}
config=${2:?$usage}
name=${3:?$usage}
shift 3
kr_installed_wine "$@"
work=$(mktemp -d)
installed=
trap '[ -n "$installed" ] && "${wine[@]}" "$installed/Uninstall.exe" /S /CurrentUser; kr_end_wine "${wine[@]}"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A self-signed code-signing certificate, good for a day, in a PKCS #12 file with a password.
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=kr test signer" \
  -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -out "$work/cert.pem" \
  2>"$work/openssl.log" || fail "openssl req: $(cat "$work/openssl.log")"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -passout pass:test \
  -out "$work/signer.pfx" 2>"$work/openssl.log" || fail "openssl pkcs12: $(cat "$work/openssl.log")"

# The stand-in: a line of arguments per call, separated by tabs; then the real osslsigncode
# without the timestamp server.
mkdir "$work/bin"
cat >"$work/bin/osslsigncode" <<STANDIN
#!/usr/bin/env bash
(IFS=\$'\\t'; echo "\$*") >>"$work/calls"
args=()
while [ \$# -gt 0 ]; do
  case "\$1" in
    -ts) shift ;;
    *) args+=("\$1") ;;
  esac
  shift
done
exec "$(command -v osslsigncode)" "\${args[@]}"
STANDIN
chmod +x "$work/bin/osslsigncode"
stamp=http://timestamp.kr-test.invalid/

PATH=$work/bin:$PATH KR_SIGN_PFX=$work/signer.pfx KR_SIGN_PASSWORD=test KR_SIGN_TIMESTAMP=$stamp \
  "$cpack" -G "NSIS;ZIP" --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack with a certificate: $(tail -20 "$work/cpack.log")"
installer=$work/out/$name.exe
zip=$work/out/$name.zip
[ -f "$installer" ] && [ -f "$zip" ] || fail "no $name.exe and .zip"

# Every signature, those makensis asks for included: the programs of both packages, the
# uninstaller, Uninstall.exe and the installer.
[ -s "$work/calls" ] || fail "osslsigncode was never run: $(tail -20 "$work/cpack.log")"
signed=$(sed -n 's/.*\t-in\t\([^\t]*\)\t.*/\1/p' "$work/calls" | sed 's|.*/||' | sort)
for file in kr.exe kr-analyze.exe kr-uninstall-launcher.exe "$name.exe"; do
  grep -qx "$file" <<<"$signed" || fail "$file was not signed; osslsigncode signed:
$signed"
done
[ "$(wc -l <"$work/calls")" -ge 7 ] || fail "fewer signatures than two programs in each package, the uninstaller, Uninstall.exe and the installer:
$signed"
while IFS= read -r call; do
  [[ $'\t'"$call"$'\t' == *$'\t-ts\t'"$stamp"$'\t'* ]] || fail "a signature without the timestamp server: $call"
  [[ $'\t'"$call"$'\t' == *$'\t-i\t'* ]] && fail "a signature names a web page, whose host is a placeholder: $call"
done <"$work/calls"
grep -q "timestamped by $stamp" "$work/cpack.log" || fail "the output does not say that the signatures are timestamped:
$(cat "$work/cpack.log")"
echo "ok   each of the $(wc -l <"$work/calls") signatures asks $stamp for a timestamp and names no web page"

python3 -c '
import sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
for member in archive.namelist():
    if member.endswith(("/bin/kr.exe", "/bin/kr-analyze.exe")):
        archive.extract(member, sys.argv[2])' "$zip" "$work/zip"

verify() {
  local out
  out=$(osslsigncode verify -CAfile "$work/cert.pem" -in "$1" 2>&1) ||
    fail "osslsigncode verify $2:
$out"
  grep -q "CN=kr test signer" <<<"$out" || fail "$2 is not signed by the test's certificate:
$out"
  grep -qi "ignoring\|not at the end" <<<"$out" && fail "$2 carries a malformed signature:
$out"
  echo "ok   $2 carries a valid signature by the test's certificate"
}
verify "$installer" "the installer"
programs=$(find "$work/zip" -name '*.exe' | sort)
[ "$(wc -l <<<"$programs")" -eq 2 ] || fail "the ZIP lacks kr.exe or kr-analyze.exe: $programs"
for program in $programs; do verify "$program" "$(basename "$program") in the ZIP"; done

# What the signed installer writes, as it is on the disk.
kr_begin_wine "${wine[@]}"
"${wine[@]}" "$installer" /S /CurrentUser '/D=C:\kr-signed' || fail "the signed installer ended with status $?"
installed=$prefix/drive_c/kr-signed
[ -f "$installed/Uninstall.exe" ] || fail "the signed installer wrote no Uninstall.exe"
for file in Uninstall.exe kr-uninstall.exe bin/kr.exe; do
  verify "$installed/$file" "the installed $file"
done
"${wine[@]}" "$installed/Uninstall.exe" /S /CurrentUser || fail "the installed Uninstall.exe ended with status $?"
for _ in $(seq 120); do [ -e "$installed" ] || break; sleep 0.5; done
[ -e "$installed" ] && fail "the signed installation is still there after uninstalling"
installed=

# Signed without a timestamp server, the output says that the signatures are untimestamped.
PATH=$work/bin:$PATH KR_SIGN_PFX=$work/signer.pfx KR_SIGN_PASSWORD=test \
  "$cpack" -G ZIP --config "$config" -B "$work/plain" >"$work/plain.log" 2>&1 ||
  fail "cpack with a certificate and no timestamp server: $(tail -20 "$work/plain.log")"
grep -q "untimestamped" "$work/plain.log" || fail "the output does not say that the signatures are untimestamped:
$(cat "$work/plain.log")"
echo "ok   signed without a timestamp server, the output says so"

# Without a certificate nothing is signed.
if osslsigncode verify -in "$(dirname "$config")/$name.exe" >/dev/null 2>&1; then
  fail "the installer built without a certificate carries a signature"
fi
echo "ok   the installer built without a certificate is unsigned"
