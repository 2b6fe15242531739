#!/usr/bin/env bash
# Checks a built Debian package: its name, its control fields (with a Depends that
# dpkg-shlibdeps computed), exactly the expected files, a changelog that matches the release,
# and lintian with no error and no warning.
#   check_deb.sh path/to/kr_<version>_<arch>.deb app-id version
set -u
deb=$1 id=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/check_lib.sh"
for tool in dpkg-deb dpkg-parsechangelog dpkg-architecture lintian; do
  command -v "$tool" >/dev/null || { echo "check_deb.sh: $tool is missing"; exit 1; }
done

arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "kr_${version}_${arch}.deb" ] || fail "the package is named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kr ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[[ "$(field Homepage)" == https://* ]] || fail "Homepage: $(field Homepage)"
[ "$(field Description | wc -l)" -ge 3 ] || fail "Description has no long text: $(field Description)"
# Versioned entries for the C library and Qt can only come from dpkg-shlibdeps here; the SVG
# icon plugin's library is named by the build, as the program only loads it.
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6; do
  [[ ", $depends" == *", $library (>= "[0-9]* ]] || fail "Depends lacks a versioned $library: $depends"
done
[[ ", $(field Recommends)" == *", qt6-translations-l10n"* ]] ||
  fail "Recommends lacks Qt's translations: $(field Recommends)"

expected=$({
  kr_expected_files "$id" 1 "lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/kr" |
    sed -e 's|^|usr/|' -e 's|\.1$|.1.gz|'
  printf '%s\n' usr/share/doc/kr/copyright usr/share/doc/kr/changelog.gz usr/share/lintian/overrides/kr
} | LC_ALL=C sort)
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  fail "the package's files are not the expected ones (< expected, > packaged):"
  diff <(echo "$expected") <(echo "$actual")
fi

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
gzip -dc "$tree/usr/share/doc/kr/changelog.gz" >"$tree/changelog"
release=$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' "$tree/usr/share/metainfo/$id.metainfo.xml")
[ "$(dpkg-parsechangelog -l "$tree/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's latest entry is not $version"
[ "$(date -u -d "$(dpkg-parsechangelog -l "$tree/changelog" -S Date)" +%F)" = "$release" ] ||
  fail "the changelog's latest entry is not of the metainfo's release date $release"
# The licence: MIT (Debian's short name Expat), with LICENSE's terms.
copyright=$tree/usr/share/doc/kr/copyright
grep -qx 'License: Expat' "$copyright" && grep -q '^ Permission is hereby granted, free of charge' "$copyright" ||
  fail "the copyright file does not state the MIT licence"
out=$(nodisplay "$tree/usr/bin/kr" --version 2>&1)
[ "$out" = "kr $version" ] || fail "the packaged kr --version says '$out'"

# Every tag is shown; errors and warnings fail (the one override is explained in the package).
report=$(lintian --pedantic --display-info --show-overrides "$deb" 2>&1)
lintian_status=$?
report=$(grep -v '^running with root' <<<"$report")
echo "$report"
# Status 1 is lintian failing to run; 2 also counts the overridden tag that --show-overrides
# shows, so the tags themselves are read from the report.
if [ "$lintian_status" -ne 0 ] && [ "$lintian_status" -ne 2 ]; then
  fail "lintian ended with status $lintian_status"
fi
if grep -q '^[EW]: ' <<<"$report"; then fail "lintian reports errors or warnings"; fi

kr_finish "the package $(basename "$deb") is complete and lintian-clean"
