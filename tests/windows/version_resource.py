#!/usr/bin/python3
"""Reads the version resource, the icon and the manifest back from Windows programs and checks them.

    version_resource.py --version 2.1.0.0 --product kr --company NAME [--web-page URL]
                        [--icon] [--manifest] [--installer | --uninstaller] EXE...

A program's FileDescription is its own name, the name Task Manager shows, and its Comments name
the product's web page (--web-page; none where it is not given); an installer's (--installer)
names the product, an uninstaller's (--uninstaller) says that it is the product's uninstaller,
and the manifests of both declare them DPI-aware. Every version text is written as --version
is, and no text names a placeholder host (under .example or .invalid). With --manifest each
program must carry the application manifest: Windows 10 and 11, Common Controls 6, the UTF-8
code page and per-monitor (v2) DPI awareness. Exits 0 when every file passes, 1 when one does
not, 77 when pefile is missing.
"""
import argparse
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

try:
    import pefile
except ImportError:
    pefile = None

WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
COMMON_CONTROLS = ("Microsoft.Windows.Common-Controls", "6.0.0.0")
RT_ICON_GROUP = pefile.RESOURCE_TYPE["RT_GROUP_ICON"] if pefile else 14
RT_MANIFEST = pefile.RESOURCE_TYPE["RT_MANIFEST"] if pefile else 24


def resource(pe, kind, name):
    """The bytes of resource (kind, name), or None."""
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return None
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == kind:
            for named in entry.directory.entries:
                if named.id == name:
                    data = named.directory.entries[0].data.struct
                    return pe.get_data(data.OffsetToData, data.Size)
    return None


def local(tag):
    return tag.rsplit("}", 1)[-1]


def manifest_errors(text):
    errors = []
    root = ElementTree.fromstring(text)
    elements = list(root.iter())
    supported = [e.get("Id") for e in elements if local(e.tag) == "supportedOS"]
    if WINDOWS_10_AND_11 not in supported:
        errors.append(f"manifest: supportedOS {supported}, not Windows 10 and 11")
    identities = [(e.get("name"), e.get("version")) for e in elements
                  if local(e.tag) == "assemblyIdentity"]
    if COMMON_CONTROLS not in identities:
        errors.append(f"manifest: dependencies {identities}, not Common Controls 6")
    settings = {local(e.tag): (e.text or "").strip() for e in elements}
    if settings.get("activeCodePage") != "UTF-8":
        errors.append(f"manifest: activeCodePage {settings.get('activeCodePage')!r}")
    if settings.get("dpiAwareness") != "PerMonitorV2":
        errors.append(f"manifest: dpiAwareness {settings.get('dpiAwareness')!r}")
    if settings.get("dpiAware") != "true/pm":
        errors.append(f"manifest: dpiAware {settings.get('dpiAware')!r}")
    return errors


def check(exe, args):
    errors = []
    pe = pefile.PE(exe)
    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        return ["no version resource"]
    fixed = pe.VS_FIXEDFILEINFO[0]
    numbers = [int(part) for part in args.version.split(".")]
    expected_ms = numbers[0] << 16 | numbers[1]
    expected_ls = numbers[2] << 16 | numbers[3]
    if (fixed.FileVersionMS, fixed.FileVersionLS) != (expected_ms, expected_ls):
        errors.append(f"file version {fixed.FileVersionMS:#x} {fixed.FileVersionLS:#x}")
    if (fixed.ProductVersionMS, fixed.ProductVersionLS) != (expected_ms, expected_ls):
        errors.append(f"product version {fixed.ProductVersionMS:#x} {fixed.ProductVersionLS:#x}")
    if fixed.FileType != 1:  # VFT_APP
        errors.append(f"file type {fixed.FileType}, not an application")

    tables = [table for info in pe.FileInfo[0] if info.Key == b"StringFileInfo"
              for table in info.StringTable]
    translations = [var.entry.get(b"Translation") for info in pe.FileInfo[0]
                    if info.Key == b"VarFileInfo" for var in info.Var]
    name = os.path.basename(exe)
    expected = {"ProductName": args.product, "CompanyName": args.company,
                "ProductVersion": args.version, "FileVersion": args.version}
    contains = {"LegalCopyright": args.company}
    if args.installer:
        contains["FileDescription"] = args.product
    elif args.uninstaller:
        expected["FileDescription"] = f"{args.product} Uninstaller"
    else:
        if [table.LangID for table in tables] != [b"040904b0"]:
            errors.append(f"string blocks {[table.LangID for table in tables]}, expected 040904b0")
        if translations != ["0x0409 0x04b0"]:
            errors.append(f"translation {translations}, expected US English, Unicode")
        expected.update({"OriginalFilename": name, "InternalName": os.path.splitext(name)[0],
                         "FileDescription": os.path.splitext(name)[0]})
    strings = {key.decode(): value.decode() for table in tables[:1]
               for key, value in table.entries.items()}
    for field, value in expected.items():
        if strings.get(field) != value:
            errors.append(f"{field} {strings.get(field)!r}, expected {value!r}")
    for field, part in contains.items():
        if part not in strings.get(field, ""):
            errors.append(f"{field} {strings.get(field)!r} lacks {part!r}")
    if not args.installer and not args.uninstaller:
        # What the program does, and where the product's web page is, if anywhere.
        comments = strings.get("Comments", "")
        if args.web_page:
            right = args.web_page in comments
        else:
            right = bool(comments) and "://" not in comments
        if not right:
            errors.append(f"Comments {comments!r}, expected a web page only as {args.web_page!r}")
    for field, value in strings.items():
        if re.search(r"\.(example|invalid)\b", value, re.IGNORECASE):
            errors.append(f"{field} {value!r} names a placeholder host")

    if args.icon and resource(pe, RT_ICON_GROUP, 128) is None:
        errors.append("no icon group 128")
    if args.installer or args.uninstaller:
        # NSIS writes the installer's manifest; it must declare the installer DPI-aware.
        manifest = resource(pe, RT_MANIFEST, 1)
        settings = {local(e.tag): (e.text or "").strip()
                    for e in ElementTree.fromstring(manifest).iter()} if manifest else {}
        if settings.get("dpiAware") not in ("true", "true/pm"):
            errors.append(f"the installer is not DPI-aware: dpiAware {settings.get('dpiAware')!r}")
    if args.manifest:
        manifest = resource(pe, RT_MANIFEST, 1)
        if manifest is None:
            errors.append("no application manifest (resource 1 of type RT_MANIFEST)")
        else:
            errors += manifest_errors(manifest)
    return errors


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--product", required=True)
    parser.add_argument("--company", required=True)
    parser.add_argument("--icon", action="store_true", help="the programs' icon (group 128) must be there too")
    parser.add_argument("--manifest", action="store_true", help="the manifest must be there too")
    parser.add_argument("--web-page", default="", help="the product's web page; empty: none")
    kind = parser.add_mutually_exclusive_group()
    kind.add_argument("--installer", action="store_true", help="the files are installers")
    kind.add_argument("--uninstaller", action="store_true", help="the files are uninstallers")
    parser.add_argument("exe", nargs="+")
    args = parser.parse_args()
    if pefile is None:
        print("skipped: pefile (python3-pefile) is not installed")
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
