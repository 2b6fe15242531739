#!/usr/bin/env python3
"""Checks that every text a user sees has a finished translation in each .ts file.

Runs lupdate over the program's sources into a copy of each .ts file, as the target
update_translations would, and reports every text that the copy then lacks a translation
for (new or changed in the code), every entry that the code no longer has, and every
translation that drops a placeholder (%1, %n), the mnemonic (&) or the shortcut column (a tab).
A file after --plural-only holds the texts with a number alone (the source language's forms),
as lupdate -pluralonly keeps them.

  check_translations.py LUPDATE SOURCE_ROOT SOURCES_LIST TS_FILE... [--plural-only TS_FILE...]
                        [-- LUPDATE_OPTION...]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%(?:n|L?\d)")


def mnemonics(text):
    return len(re.findall(r"&(?!&)", text.replace("&&", "")))


def where(message, ts_dir, root):
    places = []
    for location in message.findall("location"):
        path = os.path.normpath(os.path.join(ts_dir, location.get("filename", "")))
        line = location.get("line")
        places.append(os.path.relpath(path, root) + (":" + line if line else ""))
    return ", ".join(places) or "no place in the code"


def check(lupdate, options, root, sources, ts_file, plural_only=False):
    problems = []
    name = os.path.basename(ts_file)
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, name)
        shutil.copyfile(ts_file, copy)
        only = ["-pluralonly"] if plural_only else []
        run = subprocess.run([lupdate, "-silent", "-locations", "absolute", *only, *options,
                              "@" + sources, "-ts", copy], capture_output=True, text=True)
        if run.returncode != 0:
            return [f"{name}: lupdate failed ({run.returncode}): {run.stderr.strip()}"]
        messages = 0
        for context in ET.parse(copy).getroot().iter("context"):
            context_name = context.findtext("name")
            for message in context.iter("message"):
                messages += 1
                source = message.findtext("source") or ""
                translation = message.find("translation")
                kind = translation.get("type", "") if translation is not None else "unfinished"
                text = f'"{source}" (context {context_name})'
                if kind in ("vanished", "obsolete"):
                    problems.append(f"{name}: {text} is no longer in the code")
                    continue
                place = where(message, tmp, root)
                if translation is None:
                    forms = []
                elif message.get("numerus") == "yes":
                    forms = [f.text or "" for f in translation.iter("numerusform")]
                else:
                    forms = [translation.text or ""]
                if kind == "unfinished" or not forms or not all(forms):
                    problems.append(f"{name}: no finished translation for {text} at {place}")
                    continue
                for form in forms:
                    if sorted(PLACEHOLDER.findall(form)) != sorted(PLACEHOLDER.findall(source)):
                        problems.append(f'{name}: "{form}" has other placeholders than {text}')
                    if mnemonics(form) != mnemonics(source):
                        problems.append(f'{name}: "{form}" has another number of mnemonics (&) '
                                        f"than {text}")
                    if ("\t" in form) != ("\t" in source):
                        problems.append(f'{name}: "{form}" and {text} differ in their tab')
        if messages == 0:
            problems.append(f"{name}: lupdate found no texts in the sources of {sources}")
    return problems


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    lupdate, root, sources = sys.argv[1:4]
    rest = sys.argv[4:]
    ts_files, options = (rest[:rest.index("--")], rest[rest.index("--") + 1:]) \
        if "--" in rest else (rest, [])
    plural_files = []
    if "--plural-only" in ts_files:
        at = ts_files.index("--plural-only")
        ts_files, plural_files = ts_files[:at], ts_files[at + 1:]
    problems = [p for ts in ts_files for p in check(lupdate, options, root, sources, ts)]
    problems += [p for ts in plural_files
                 for p in check(lupdate, options, root, sources, ts, plural_only=True)]
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problem(s). Bring the .ts files in step with the code with "
              "`cmake --build build --target update_translations`, then translate the texts "
              "marked unfinished (Qt Linguist, or any editor).")
        return 1
    print("every text has its translation in " +
          ", ".join(os.path.basename(ts) for ts in ts_files + plural_files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
