# shellcheck shell=bash
# Shared steps of check-windows.sh and package-windows.sh: the cross build for 64-bit Windows
# in build-windows/; sourced after setup.sh, not run.

# shellcheck disable=SC2034  # read by the scripts that source this
KR_WINDOWS_PACKAGES=(
  cmake ninja-build g++ xz-utils python3
  g++-mingw-w64-x86-64-posix wine64 googletest libcli11-dev nlohmann-json3-dev
  qt6-base-dev qt6-base-dev-tools nsis icoutils
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n  # kr's translations, and Qt's beside kr.exe
  xvfb xauth xdotool xclip x11-utils openbox
  # The version resource and manifest test reads the programs; signing and its test.
  python3-pefile osslsigncode openssl
  # The sans-serif font that the Wine prefixes draw the dialog and message fonts in.
  fonts-liberation2
  # The notices the packages carry, from Debian's copies.
  base-files libqt6core6 libqt6svg6
)
KR_WINDOWS_BUILD=build-windows  # the presets'

# Finds Qt for Windows and prints where it is unpacked, or nothing: KR_QT_MINGW names an
# unpacked Qt or a directory with its tarball (see scripts/build-qt-mingw.sh). A tarball is
# unpacked into the build directory once.
kr_windows_qt() {
  [ -n "${KR_QT_MINGW:-}" ] || return 0
  local source=$KR_QT_MINGW
  if [ -f "$source/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
    realpath "$source"
    return
  fi
  local tarballs=("$source"/qt6-mingw-w64-x86_64-*.tar.xz)
  local tarball=${tarballs[-1]}  # the newest version, by the glob's order
  [ -f "$tarball" ] || return 0
  local qt=$KR_WINDOWS_BUILD/qt6-mingw-w64
  if [ ! -f "$qt/.unpacked" ] || [ "$tarball" -nt "$qt/.unpacked" ]; then
    echo "Unpacking $tarball" >&2
    rm -rf "$qt" && mkdir -p "$KR_WINDOWS_BUILD"
    tar -xJf "$tarball" -C "$KR_WINDOWS_BUILD" && touch "$qt/.unpacked"
  fi
  realpath "$qt"
}

kr_windows_no_qt_note() {
  cat >&2 <<NOTE
No Qt for Windows${KR_QT_MINGW:+ in $KR_QT_MINGW}. To make one, run
  scripts/build-qt-mingw.sh WORKDIR      (10 to 40 minutes)
and point KR_QT_MINGW at WORKDIR/qt6-mingw-w64, or at WORKDIR, where its tarball is.
Until then only the platform-free half (kr-analyze.exe and its tests) is built.
NOTE
}

# Configures build-windows/ with the preset windows-cross when $1 names an unpacked Qt (its
# toolchain file takes the compilers from ours), else windows-cross-core, and builds it; the
# further arguments go to cmake.
kr_windows_build() {
  local qt=$1
  shift
  if [ -n "$qt" ]; then
    KR_QT_MINGW=$qt cmake --preset windows-cross "$@"
  else
    cmake --preset windows-cross-core "$@"
  fi
  cmake --build "$KR_WINDOWS_BUILD" -j "$(kr_jobs_capped)"
}
