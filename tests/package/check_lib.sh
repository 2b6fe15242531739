# The files an install holds under its prefix, one per line, sorted; sourced, not run.
#   kr_expected_files app-id [with-ui]
kr_expected_files() {
  local id=$1 ui=${2:-1} size
  {
    echo bin/kr-analyze
    echo share/man/man1/kr-analyze.1
    if [ "$ui" = 1 ]; then
      echo bin/kr
      echo share/man/man1/kr.1
      echo "share/applications/$id.desktop"
      echo "share/metainfo/$id.metainfo.xml"
      echo "share/icons/hicolor/scalable/apps/$id.svg"
      for size in 16 32 48 64 128 256; do
        echo "share/icons/hicolor/${size}x${size}/apps/$id.png"
      done
    fi
  } | LC_ALL=C sort
}
