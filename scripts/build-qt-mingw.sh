#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows (qtbase and qtsvg, the modules kr uses) with Debian's
# MinGW-w64 against the build machine's Qt tools (moc, rcc, uic), from Debian's source
# packages. Takes 10 to 40 minutes. The result is WORKDIR/qt6-mingw-w64 and its tarball
# WORKDIR/qt6-mingw-w64-x86_64-VERSION.tar.xz; KR_QT_MINGW may name either (the tarball by its
# directory WORKDIR) for scripts/check-windows.sh and scripts/package-windows.sh.
#   scripts/build-qt-mingw.sh [--qtbase SOURCE] [--qtsvg SOURCE] [--jobs N] WORKDIR
# A SOURCE is a source tarball or an unpacked source tree of the same version as the build
# machine's Qt (KR_QTBASE_SRC and KR_QTSVG_SRC work as well); without one the module's
# Debian source package is fetched with apt-get source.
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
source scripts/setup.sh

usage="usage: scripts/build-qt-mingw.sh [--qtbase SOURCE] [--qtsvg SOURCE] [--jobs N] WORKDIR"
declare -A given=([qtbase]=${KR_QTBASE_SRC:-} [qtsvg]=${KR_QTSVG_SRC:-})
jobs=$(kr_jobs_capped)
work=
while [ $# -gt 0 ]; do
  case "$1" in
    --qtbase | --qtsvg) [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
                        given[${1#--}]=$(realpath "$2"); shift ;;
    --jobs) [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "$usage" >&2; exit 2; }
            jobs=$2; shift ;;
    -*) echo "$usage" >&2; exit 2 ;;
    *) [ -z "$work" ] || { echo "$usage" >&2; exit 2; }
       work=$1 ;;
  esac
  shift
done
[ -n "$work" ] || { echo "$usage" >&2; exit 2; }

kr_ensure_packages cmake ninja-build xz-utils dpkg-dev g++-mingw-w64-x86-64-posix \
  qt6-base-dev qt6-base-dev-tools
mkdir -p "$work"
work=$(realpath "$work")
# The Windows Qt must be the version of the tools that build for it.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools | sed 's/^[0-9]*://; s/[+~-].*//')
# Debian's source package of each module.
declare -A package=([qtbase]=qt6-base [qtsvg]=qt6-svg)

# A private apt state with a deb-src twin of every configured Debian archive, so that the
# machine's own sources stay as they are.
apt_options=()
apt_sources() {
  local apt=$work/apt file
  rm -rf "$apt" && mkdir -p "$apt/lists/partial" "$apt/parts"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] && sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' "$file" >>"$apt/sources.list"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    if [ -f "$file" ] && grep -q debian "$file"; then
      sed 's/^Types: *deb$/Types: deb-src/' "$file" >"$apt/parts/$(basename "$file")"
    fi
  done
  apt_options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
               -o "Dir::State::Lists=$apt/lists")
  echo "Reading the index of Debian's source packages" >&2
  # A source that fails here shows in apt-get source below.
  apt-get "${apt_options[@]}" update -qq >&2 || true
}

# Prints the unpacked source tree of module $1, unpacking or fetching it first.
source_tree() {
  local module=$1 source=${given[$1]} tree=$work/src/$1
  if [ ! -f "$tree/.kr-unpacked" ]; then
    rm -rf "$tree" && mkdir -p "$tree"
    if [ -d "$source" ]; then
      cp -a "$source/." "$tree/"
    elif [ -f "$source" ]; then
      tar -xf "$source" -C "$tree" --strip-components=1
    else
      apt_sources
      local fetched=$work/src/${package[$module]}
      rm -rf "$fetched" && mkdir -p "$fetched"
      if ! (cd "$fetched" && apt-get "${apt_options[@]}" source -qq "${package[$module]}" >&2); then
        cat >&2 <<NOTE
build-qt-mingw.sh: Debian's source package ${package[$module]} cannot be downloaded here.
Give the $module $version source instead: the upstream ${module}-everywhere-src-$version.tar.xz
(or its unpacked tree) as --$module FILE, or in KR_${module^^}_SRC.
NOTE
        return 1
      fi
      local unpacked
      unpacked=$(find "$fetched" -mindepth 1 -maxdepth 1 -type d | head -n1)
      rm -rf "$tree" && mv "$unpacked" "$tree"
    fi
    touch "$tree/.kr-unpacked"
  fi
  local found
  found=$(sed -n 's/^set(QT_REPO_MODULE_VERSION "\(.*\)")$/\1/p' "$tree/.cmake.conf" 2>/dev/null)
  if [ "$found" != "$version" ]; then
    echo "build-qt-mingw.sh: the $module source in $tree is version '${found:-unknown}', the build machine's Qt tools are $version" >&2
    return 1
  fi
  echo "$tree"
}

qtbase=$(source_tree qtbase)
qtsvg=$(source_tree qtsvg)

prefix=$work/qt6-mingw-w64
compilers=$project/cmake/toolchains/mingw-w64-x86_64-compilers.cmake
rm -rf "$prefix"
# Shared libraries, Release; Qt's own copies of the third-party libraries (the target has no
# system ones); no OpenGL (software rendering), network, SQL, D-Bus or concurrency module.
cmake -G Ninja -S "$qtbase" -B "$work/build-qtbase" \
  -DCMAKE_TOOLCHAIN_FILE="$compilers" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_widgets=ON -DFEATURE_printsupport=ON -DFEATURE_testlib=ON -DFEATURE_xml=ON \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF \
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF \
  -DFEATURE_vulkan=OFF -DFEATURE_direct2d=ON -DFEATURE_tabletevent=OFF \
  -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_doubleconversion=OFF
cmake --build "$work/build-qtbase" -j "$jobs"
cmake --install "$work/build-qtbase"

# The toolchain travels inside this Qt, and Qt's own toolchain file chain-loads it from there,
# so that the tree can be moved.
qt_cmake=$prefix/lib/cmake/Qt6
cp "$compilers" "$qt_cmake/mingw-w64-x86_64.cmake"
sed -i 's|^set(__qt_initially_configured_toolchain_file ".*")$|set(__qt_initially_configured_toolchain_file "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")|' \
  "$qt_cmake/qt.toolchain.cmake"
grep -q 'CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake' "$qt_cmake/qt.toolchain.cmake" ||
  { echo "build-qt-mingw.sh: Qt's toolchain file names no chain-loaded toolchain to replace" >&2; exit 1; }

cmake -G Ninja -S "$qtsvg" -B "$work/build-qtsvg" \
  -DCMAKE_TOOLCHAIN_FILE="$qt_cmake/qt.toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
cmake --build "$work/build-qtsvg" -j "$jobs"
cmake --install "$work/build-qtsvg"

x86_64-w64-mingw32-strip --strip-unneeded "$prefix"/bin/*.dll "$prefix"/plugins/*/*.dll
rm -rf "$prefix/doc"
tarball=$work/qt6-mingw-w64-x86_64-$version.tar.xz
tar -C "$work" -cJf "$tarball" qt6-mingw-w64
echo "Qt $version for Windows: $prefix" >&2
echo "$tarball"
