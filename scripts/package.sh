#!/usr/bin/env bash
# Builds the Debian package kr_<version>_<arch>.deb from a fresh configure of the package
# preset in build-package/ and prints its path; with --check it also checks the package
# (contents, control fields, lintian). KR_JOBS limits the parallel build, as in every script.
#   scripts/package.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: scripts/package.sh [--check]" >&2; exit 2 ;;
esac

source scripts/setup.sh
kr_ensure_packages "${KR_PACKAGES[@]}" dpkg-dev lintian binutils gzip >&2

dir=build-package  # the preset's
rm -rf "$dir"
# The package preset, with Debian's hardening flags, as its own packages are built with.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake --preset package >&2
cmake --build --preset package -j "$(kr_jobs)" >&2
(cd "$dir" && cpack -G DEB) >&2

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")
app_id=$(sed -n 's/^#define KR_APP_ID "\(.*\)"$/\1/p' "$dir/generated/kr/version.h")
deb="$PWD/$dir/kr_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "package.sh: no $deb" >&2; exit 1; }
if [ "$check" = 1 ]; then
  tests/package/check_deb.sh "$deb" "$app_id" "$version" >&2
fi
echo "$deb"
