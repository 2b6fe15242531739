#!/usr/bin/env python3
"""Reads the version resource back from Windows programs (through wrestool) and checks it.

    version_resource.py --version 2.1.0.0 --product kr --company NAME [--icon] EXE...

Exits 0 when every program passes, 1 when one does not, 77 when wrestool is missing.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys

FIXED_SIGNATURE = 0xFEEF04BD
VFT_APP = 1


def align(offset):
    return (offset + 3) & ~3


def parse_node(data, offset):
    """One VS_VERSIONINFO-style node: (key, type, value bytes, children), and its end."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6:key_end].decode("utf-16-le")
    position = align(key_end + 2)
    size = value_length * 2 if value_type == 1 else value_length
    value = data[position:position + size]
    position = align(position + size)
    children = []
    while position < end:
        child, child_end = parse_node(data, position)
        children.append(child)
        position = align(child_end)
    return (key, value_type, value, children), end


def text(value):
    return value.decode("utf-16-le").rstrip("\0")


def check(exe, args):
    errors = []
    listing = subprocess.run(["wrestool", "-l", exe], capture_output=True, text=True, check=True).stdout
    raw = subprocess.run(["wrestool", "-x", "--raw", "--type=16", "--name=1", exe],
                         capture_output=True, check=True).stdout
    if not raw:
        return ["no version resource"]
    (key, _, fixed, children), _ = parse_node(raw, 0)
    if key != "VS_VERSION_INFO":
        errors.append(f"root key {key!r}")
    (signature, _, file_ms, file_ls, product_ms, product_ls, _, _, file_os, file_type,
     _, _, _) = struct.unpack_from("<13I", fixed)
    numbers = [int(part) for part in args.version.split(".")]
    expected_ms = numbers[0] << 16 | numbers[1]
    expected_ls = numbers[2] << 16 | numbers[3]
    if signature != FIXED_SIGNATURE:
        errors.append(f"fixed info signature {signature:#x}")
    if (file_ms, file_ls) != (expected_ms, expected_ls):
        errors.append(f"file version {file_ms >> 16}.{file_ms & 0xFFFF}.{file_ls >> 16}.{file_ls & 0xFFFF}")
    if (product_ms, product_ls) != (expected_ms, expected_ls):
        errors.append(f"product version {product_ms >> 16}.{product_ms & 0xFFFF}."
                      f"{product_ls >> 16}.{product_ls & 0xFFFF}")
    if file_type != VFT_APP:
        errors.append(f"file type {file_type}, not an application")

    blocks = {child[0]: child for child in children}
    tables = blocks.get("StringFileInfo", ("", 0, b"", []))[3]
    if [table[0] for table in tables] != ["040904b0"]:
        errors.append(f"string blocks {[table[0] for table in tables]}, expected ['040904b0']")
        return errors
    strings = {entry[0]: text(entry[2]) for entry in tables[0][3]}
    name = os.path.basename(exe)
    version_text = ", ".join(args.version.split("."))
    expected = {
        "FileVersion": version_text,
        "ProductVersion": version_text,
        "ProductName": args.product,
        "CompanyName": args.company,
        "OriginalFilename": name,
        "InternalName": os.path.splitext(name)[0],
    }
    for field, value in expected.items():
        if strings.get(field) != value:
            errors.append(f"{field} {strings.get(field)!r}, expected {value!r}")
    for field, part in (("LegalCopyright", args.company), ("Comments", "https://"),
                        ("FileDescription", args.product)):
        if part not in strings.get(field, ""):
            errors.append(f"{field} {strings.get(field)!r} lacks {part!r}")

    translations = blocks.get("VarFileInfo", ("", 0, b"", []))[3]
    pairs = [struct.unpack("<HH", entry[2][:4]) for entry in translations if entry[0] == "Translation"]
    if pairs != [(0x409, 1200)]:
        errors.append(f"translation {pairs}, expected [(0x409, 1200)]")

    if args.icon and "--type=14 --name=128 " not in listing:
        errors.append("no icon group 128")
    return errors


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--product", required=True)
    parser.add_argument("--company", required=True)
    parser.add_argument("--icon", action="store_true", help="icon 128 must be there too")
    parser.add_argument("exe", nargs="+")
    args = parser.parse_args()
    if not shutil.which("wrestool"):
        print("skipped: wrestool (icoutils) is not installed")
        return 77
    failed = False
    for exe in args.exe:
        errors = check(exe, args)
        print(f"{'FAIL' if errors else 'ok  '} {exe}")
        for error in errors:
            print(f"     {error}")
        failed = failed or bool(errors)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
