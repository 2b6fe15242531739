#!/usr/bin/env bash
# The Windows icon file as the build puts it together: every size Windows picks from, each a
# 32-bit image stored as PNG, and each the application's round badge (clear corners).
#   icon_file.sh ICO
set -u
ico=${1:?usage: icon_file.sh ICO}
command -v icotool >/dev/null || { echo "skipped: icotool (icoutils) is not installed"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$ico" ] || fail "no icon file $ico"
listed=$(icotool -l "$ico") || fail "icotool cannot read $ico"
expected=$(for size in 16 24 32 48 64 256; do
  echo "--width=$size --height=$size --bit-depth=32"
done)
got=$(sed -n 's/.*\(--width=[0-9]* --height=[0-9]* --bit-depth=[0-9]*\).*/\1/p' <<<"$listed")
[ "$got" = "$expected" ] || fail "the icon holds
$listed"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
icotool -x -o "$work" "$ico" || fail "icotool cannot extract $ico"
python3 - "$work" <<'PYTHON' || exit 1
import struct, sys, zlib, pathlib

def corner_alpha(path):
    """The alpha of the top left pixel of an 8-bit RGBA PNG, as the renderer writes them."""
    data = path.read_bytes()
    assert data.startswith(b"\x89PNG\r\n\x1a\n"), f"{path.name} is not a PNG"
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    assert (depth, colour) == (8, 6), f"{path.name}: depth {depth}, colour type {colour}"
    chunks, pos = b"", 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            chunks += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    # Whatever the row's filter, its first pixel has no neighbour to be predicted from.
    return zlib.decompress(chunks)[1 + 3]

for png in sorted(pathlib.Path(sys.argv[1]).glob("*.png")):
    if corner_alpha(png) != 0:
        sys.exit(f"FAIL: {png.name}: the corner is not clear")
PYTHON
echo "ok   $ico: the six sizes, each 32-bit and a round badge"
