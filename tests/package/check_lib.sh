# What the package checks share; sourced, not run.

# Counts a failure; the check goes on, so that one run shows every failure.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Ends the check: MESSAGE when nothing failed, else exit status 1.
#   kr_finish message
kr_finish() {
  [ "$failures" -eq 0 ] && echo "$1"
  exit $((failures > 0))
}

# Runs a command where no display can be reached: a Qt program that made a window would abort.
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@"; }

# The files an install holds under its prefix, one per line, sorted; the print module in
# MODULE-DIR.
#   kr_expected_files app-id with-ui MODULE-DIR
kr_expected_files() {
  local id=$1 ui=$2 modules=$3 size
  {
    echo bin/kr-analyze
    echo share/man/man1/kr-analyze.1
    if [ "$ui" = 1 ]; then
      echo bin/kr
      echo "$modules/kr_print.so"
      echo share/man/man1/kr.1
      echo "share/applications/$id.desktop"
      echo "share/metainfo/$id.metainfo.xml"
      echo "share/icons/hicolor/scalable/apps/$id.svg"
      echo share/kr/translations/kr_de.qm
      echo share/kr/help/kr.html
      echo share/kr/help/screenshot.png
      for size in 16 32 48 64 128 256; do
        echo "share/icons/hicolor/${size}x${size}/apps/$id.png"
      done
    fi
  } | LC_ALL=C sort
}
