#!/usr/bin/env bash
# The Windows packages signed as scripts/package-windows.sh --sign signs them, with a
# throw-away certificate made here: the installer and both programs in the ZIP carry a
# signature by that certificate, and osslsigncode verifies each against it.
#   signing.sh CPACK CPACK_CONFIG PACKAGE_NAME
set -u
cpack=${1:?usage: signing.sh CPACK CPACK_CONFIG PACKAGE_NAME}
config=${2:?usage: signing.sh CPACK CPACK_CONFIG PACKAGE_NAME}
name=${3:?usage: signing.sh CPACK CPACK_CONFIG PACKAGE_NAME}
for tool in osslsigncode openssl python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A self-signed code-signing certificate, good for a day, in a PKCS #12 file with a password.
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=kr test signer" \
  -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -out "$work/cert.pem" \
  2>"$work/openssl.log" || fail "openssl req: $(cat "$work/openssl.log")"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -passout pass:test \
  -out "$work/signer.pfx" 2>"$work/openssl.log" || fail "openssl pkcs12: $(cat "$work/openssl.log")"

KR_SIGN_PFX=$work/signer.pfx KR_SIGN_PASSWORD=test \
  "$cpack" -G "NSIS;ZIP" --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack with a certificate: $(tail -20 "$work/cpack.log")"
installer=$work/out/$name.exe
zip=$work/out/$name.zip
[ -f "$installer" ] && [ -f "$zip" ] || fail "no $name.exe and .zip"
python3 -c '
import sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
for member in archive.namelist():
    if member.endswith(("/bin/kr.exe", "/bin/kr-analyze.exe")):
        archive.extract(member, sys.argv[2])' "$zip" "$work/zip"

verify() {
  local out
  out=$(osslsigncode verify -CAfile "$work/cert.pem" -in "$1" 2>&1) ||
    fail "osslsigncode verify $(basename "$1"):
$out"
  grep -q "CN=kr test signer" <<<"$out" || fail "$(basename "$1") is not signed by the test's certificate:
$out"
  echo "ok   $(basename "$1") carries a valid signature by the test's certificate"
}
verify "$installer"
programs=$(find "$work/zip" -name '*.exe' | sort)
[ "$(wc -l <<<"$programs")" -eq 2 ] || fail "the ZIP lacks kr.exe or kr-analyze.exe: $programs"
for program in $programs; do verify "$program"; done
# Without a certificate nothing is signed.
if osslsigncode verify -in "$(dirname "$config")/$name.exe" >/dev/null 2>&1; then
  fail "the installer built without a certificate carries a signature"
fi
echo "ok   the installer built without a certificate is unsigned"
