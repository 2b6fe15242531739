#!/usr/bin/env python3
"""Checks the installed user guide: a well-formed page whose links within it lead to its own
sections, whose pictures lie beside it, and which loads nothing from the web, so that it
works offline.

    guide_check.py path/to/kr.html
"""
import html.parser
import os
import sys


class Guide(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.ids, self.anchors, self.pictures, self.outside = set(), [], [], []
        self.open = []
        self.title = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.add(attrs["id"])
        if tag == "a" and attrs.get("href", "").startswith("#"):
            self.anchors.append(attrs["href"][1:])
        if tag == "img":
            self.pictures.append(attrs.get("src", ""))
        for name in ("src", "href"):
            value = attrs.get(name, "")
            if "://" in value or value.startswith("//"):
                self.outside.append(value)
        if tag == "title":
            self.title = True
        if tag not in ("meta", "img", "br", "link", "hr", "input"):
            self.open.append(tag)

    def handle_endtag(self, tag):
        if not self.open or self.open[-1] != tag:
            raise SystemExit(f"FAIL: </{tag}> closes <{self.open[-1] if self.open else ''}>")
        self.open.pop()


def main():
    path = sys.argv[1]
    guide = Guide()
    with open(path, encoding="utf-8") as page:
        guide.feed(page.read())
    failures = []
    if guide.open:
        failures.append(f"unclosed elements: {guide.open}")
    if not guide.title:
        failures.append("no title")
    failures += [f"a link to #{anchor}, which no section has" for anchor in guide.anchors
                 if anchor not in guide.ids]
    if not guide.pictures:
        failures.append("no picture")
    folder = os.path.dirname(path)
    failures += [f"a picture {src} that is not beside it" for src in guide.pictures
                 if not os.path.isfile(os.path.join(folder, src))]
    failures += [f"something loaded from the web: {url}" for url in guide.outside]
    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        return 1
    print(f"{path}: {len(guide.anchors)} links and {len(guide.pictures)} picture, all at hand")
    return 0


if __name__ == "__main__":
    sys.exit(main())
