#!/usr/bin/python3
"""Looks for the paths of the source and the build tree in programs, as they are shipped: the
debug sections, which the packages strip, left out. A program that holds such a path depends on
where it was built.

    build_path_check.py --objcopy TOOL --path DIR [--path DIR]... PROGRAM...

A path counts in UTF-8 and in UTF-16 (as Qt's string literals hold it), with "/" or "\\"
between its parts. Exits 0 when no program holds one, 1 when one does.
"""
import argparse
import os
import subprocess
import sys
import tempfile


def forms(path):
    """The byte strings that name `path` in a program."""
    for text in {path, path.replace("/", "\\")}:
        for encoding in ("utf-8", "utf-16-le"):
            yield text, encoding, text.encode(encoding)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objcopy", required=True)
    parser.add_argument("--path", action="append", required=True)
    parser.add_argument("program", nargs="+")
    args = parser.parse_args()
    failed = False
    with tempfile.TemporaryDirectory() as work:
        for program in args.program:
            shipped = os.path.join(work, os.path.basename(program))
            subprocess.run([args.objcopy, "--strip-debug", program, shipped], check=True)
            data = open(shipped, "rb").read()
            found = [f"{text!r} in {encoding} at {data.find(raw):#x}"
                     for path in args.path for text, encoding, raw in forms(path.rstrip("/"))
                     if raw in data]
            print(f"{'FAIL' if found else 'ok  '} {program}"
                  f"{': ' + '; '.join(found) if found else ' holds no build path'}")
            failed = failed or bool(found)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
