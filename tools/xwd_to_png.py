#!/usr/bin/env python3
"""Writes the screen of a virtual X server (the XWD file of Xvfb -fbdir) as a PNG.

    xwd_to_png.py SCREEN_XWD OUT_PNG [X Y WIDTH HEIGHT]

Takes true-colour screens of depth 24 or 32, stored at 32 bits per pixel; the rectangle, if given, is cut out.
"""
import struct
import sys
import zlib

FIELDS = 25  # CARD32 fields of the XWD header before the window name


def read_screen(path):
    with open(path, "rb") as file:
        data = file.read()
    order = ">" if struct.unpack_from(">I", data, 4)[0] == 7 else "<"
    header = struct.unpack_from(f"{order}{FIELDS}I", data, 0)
    (header_size, _, _, _, width, height, _, byte_order, _, _, _, bits_per_pixel,
     bytes_per_line, _, red_mask, green_mask, blue_mask, _, _, colours) = header[:20]
    if bits_per_pixel != 32:
        raise SystemExit(f"xwd_to_png: {bits_per_pixel} bits per pixel are not handled")
    pixels = header_size + colours * 12
    pixel_order = "<" if byte_order == 0 else ">"
    shifts = [(mask & -mask).bit_length() - 1 for mask in (red_mask, green_mask, blue_mask)]
    rows = []
    for y in range(height):
        start = pixels + y * bytes_per_line
        values = struct.unpack_from(f"{pixel_order}{width}I", data, start)
        row = bytearray(width * 3)
        for x, value in enumerate(values):
            row[3 * x] = (value >> shifts[0]) & 0xFF
            row[3 * x + 1] = (value >> shifts[1]) & 0xFF
            row[3 * x + 2] = (value >> shifts[2]) & 0xFF
        rows.append(bytes(row))
    return width, height, rows


def write_png(path, width, rows):
    def chunk(kind, payload):
        body = kind + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)))
        file.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        file.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) not in (3, 7):
        raise SystemExit(__doc__)
    width, height, rows = read_screen(sys.argv[1])
    if len(sys.argv) == 7:
        x, y, w, h = (int(value) for value in sys.argv[3:7])
        x, y = max(0, x), max(0, y)
        w, h = min(w, width - x), min(h, height - y)
        rows = [row[3 * x:3 * (x + w)] for row in rows[y:y + h]]
        width = w
    write_png(sys.argv[2], width, rows)


if __name__ == "__main__":
    main()
