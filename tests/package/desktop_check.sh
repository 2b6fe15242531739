#!/usr/bin/env bash
# Validates the installed desktop entry or AppStream metainfo with the freedesktop tools, and
# checks that it names what the install really holds: its own file name, the icon, the
# programs and the version.
#   desktop_check.sh desktop|appstream prefix app-id version
set -u
mode=$1 prefix=$2 id=$3 version=$4
source "$(cd "$(dirname "$0")" && pwd)/check_lib.sh"
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"

case $mode in
  desktop)
    command -v desktop-file-validate >/dev/null || { echo "skipped: no desktop-file-validate"; exit 77; }
    # Hints and warnings count too: the entry must pass without a word.
    out=$(desktop-file-validate "$desktop" 2>&1)
    status=$?
    [ "$status" -eq 0 ] && [ -z "$out" ] || fail "desktop-file-validate (status $status): $out"
    key() { sed -n "s/^$1=//p" "$desktop"; }
    icon=$(key Icon)
    [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
      fail "Icon=$icon is not an installed icon"
    exec=$(key Exec)
    [ -x "$prefix/bin/${exec%% *}" ] || fail "Exec=$exec is not an installed program"
    # "Open with" hands kr the file; kr imports one page.
    [ "${exec#* }" = "%f" ] || fail "Exec=$exec does not take one file"
    # It offers kr for saved pages, as text and as web pages.
    types=$(key MimeType)
    for type in text/plain text/html; do
      [[ ";$types" == *";$type;"* ]] || fail "MimeType=$types lacks $type"
    done
    ;;
  appstream)
    command -v appstreamcli >/dev/null || { echo "skipped: no appstreamcli"; exit 77; }
    # Infos are allowed (a placeholder host is no known top-level domain; AppStream before
    # 1.0 does not know <developer>); warnings and errors are not.
    out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)
    status=$?
    echo "$out"
    [ "$status" -eq 0 ] && ! grep -q '^[EW]:' <<<"$out" || fail "appstreamcli validate (status $status)"
    xml=$(<"$metainfo")
    [[ "$xml" == *"<id>$id</id>"* ]] || fail "the component id is not $id"
    [[ "$xml" == *"<launchable type=\"desktop-id\">$id.desktop</launchable>"* ]] ||
      fail "the launchable is not $id.desktop"
    [ -f "$desktop" ] || fail "no installed $id.desktop to launch"
    [[ "$xml" == *"<release version=\"$version\" "* ]] || fail "no release $version"
    [[ "$xml" == *"<content_rating type=\"oars-1.1\""* ]] || fail "no content rating"
    for binary in $(grep -o '<binary>[^<]*</binary>' "$metainfo" | sed 's/<[^>]*>//g'); do
      [ -x "$prefix/bin/$binary" ] || fail "provides $binary, which is not installed"
    done
    for binary in kr kr-analyze; do
      [[ "$xml" == *"<binary>$binary</binary>"* ]] || fail "does not provide $binary"
    done
    ;;
  *)
    echo "usage: desktop_check.sh desktop|appstream prefix app-id version"
    exit 2
    ;;
esac

kr_finish "the $mode file is valid and names what is installed"
