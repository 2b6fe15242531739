#!/usr/bin/env python3
"""The web page's texts in each of kr's languages, for its folder i18n/.

The texts that the window has too come from the window's translations, translations/kr_*.ts
(and the English forms of its texts with a number from kr_en.ts), through window.json, which
names each by the window's context and source text; the page's own texts stand in
web/i18n/<language>.json. Writes OUT_DIR/<language>.json for English and every language of
translations/, and OUT_DIR/languages.js, the languages' list for the page; with --check, only
checks. Fails where a text of window.json is not the window's (any more) or has no finished
translation, where a language's own file has not the keys of English's or holds a text that
the window has, or where index.html's English is not the table's.

  build_texts.py OUT_DIR
  build_texts.py --check
"""
import html.parser
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
I18N = os.path.join(ROOT, "web", "i18n")
TRANSLATIONS = os.path.join(ROOT, "translations")
SOURCE_LANGUAGE = "en"
# A .ts file's numerus forms, in Qt's order for the language, as the plural categories of the
# browser's Intl.PluralRules.
PLURAL_CATEGORIES = {"en": ["one", "other"], "de": ["one", "other"]}
PLACEHOLDER = re.compile(r"%(?:n|\d)")


class Problems(Exception):
    pass


def without_mnemonic(text):
    """A menu text as a label shows it: "&Spell Book" as "Spell Book", "&&" as "&"."""
    return re.sub(r"&(.)", r"\1", text)


def read_ts(path):
    """{(context, source): translation} of the texts the window has now (none that lupdate
    marked as gone); a numerus translation is the list of its forms, an unfinished one None."""
    messages = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type", "") if translation is not None else "unfinished"
            if kind in ("vanished", "obsolete"):
                continue
            if kind == "unfinished":
                value = None
            elif message.get("numerus") == "yes":
                value = [form.text or "" for form in translation.iter("numerusform")]
            else:
                value = translation.text or ""
            messages[(name, message.findtext("source"))] = value
    return messages


def load_json(path):
    with open(path, encoding="utf-8") as file:
        return json.load(file)


def languages():
    """The languages of translations/, English first."""
    found = sorted(re.match(r"kr_(\w+)\.ts$", name).group(1) for name in os.listdir(TRANSLATIONS)
                   if re.match(r"kr_(\w+)\.ts$", name))
    return [SOURCE_LANGUAGE] + [language for language in found if language != SOURCE_LANGUAGE]


def plural(language, forms, where, problems):
    categories = PLURAL_CATEGORIES.get(language)
    if categories is None:
        problems.append(f"{language}: no plural categories for its numerus forms in "
                        "PLURAL_CATEGORIES of build_texts.py")
        return {}
    if len(forms) != len(categories):
        problems.append(f"{where}: {len(forms)} numerus forms, {language} has {len(categories)}")
    return dict(zip(categories, forms))


def window_texts(language, window, problems):
    """The page's texts that the window has, in `language`."""
    every = {other: read_ts(os.path.join(TRANSLATIONS, f"kr_{other}.ts"))
             for other in languages()}
    # The window's texts: those of its translations (kr_en.ts holds its numerus texts alone).
    known = set().union(*(set(messages) for messages in every.values()))
    texts = {}
    for key, (context, source) in window.items():
        where = f'window.json "{key}" ("{source}" of {context})'
        if (context, source) not in known:
            problems.append(f"{where}: the window has no such text (any more)")
            continue
        value = every[language].get((context, source))
        # English is the source text, but for the forms of a text with a number.
        if language == SOURCE_LANGUAGE and value is None and "%n" not in source:
            value = source
        if value is None:
            problems.append(f"{where}: no finished translation in kr_{language}.ts")
        elif isinstance(value, list):
            texts[key] = plural(language, [without_mnemonic(form) for form in value], where,
                                problems)
        else:
            texts[key] = without_mnemonic(value)
    return texts


def check_placeholders(key, english, text, language, problems):
    def marks(value):
        values = value.values() if isinstance(value, dict) else [value]
        return sorted(set(mark for form in values for mark in PLACEHOLDER.findall(form)))
    if marks(english) != marks(text):
        problems.append(f'{language}: "{key}" has other placeholders than in English')


class StaticTexts(html.parser.HTMLParser):
    """index.html's texts by their keys: data-text (the element's text), data-label (its
    aria-label) and data-title (its title)."""

    def __init__(self):
        super().__init__()
        self.texts = []  # (key, text)
        self.open = []  # [key, text, depth] of data-text elements being read
        self.depth = 0

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "data-label" in attrs:
            self.texts.append((attrs["data-label"], attrs.get("aria-label", "")))
        if "data-title" in attrs:
            self.texts.append((attrs["data-title"], attrs.get("title", "")))
        if tag in ("img", "input", "meta", "link", "br"):
            return
        self.depth += 1
        if "data-text" in attrs:
            self.open.append([attrs["data-text"], "", self.depth])

    def handle_endtag(self, tag):
        if self.open and self.open[-1][2] == self.depth:
            key, text, _ = self.open.pop()
            self.texts.append((key, text))
        self.depth -= 1

    def handle_data(self, data):
        for element in self.open:
            element[1] += data


def check_static(table, problems):
    parser = StaticTexts()
    with open(os.path.join(ROOT, "web", "site", "index.html"), encoding="utf-8") as file:
        parser.feed(file.read())
    for key, text in parser.texts:
        text = " ".join(text.split())
        if key not in table:
            problems.append(f'index.html: "{key}" is no text of the page')
        elif text != table[key]:
            problems.append(f'index.html: "{key}" reads "{text}", the page\'s English is '
                            f'"{table[key]}"')


def build():
    problems = []
    window = load_json(os.path.join(I18N, "window.json"))
    own = {}
    for language in languages():
        path = os.path.join(I18N, f"{language}.json")
        if not os.path.exists(path):
            problems.append(f"{language}: no web/i18n/{language}.json with the page's own texts")
            continue
        own[language] = load_json(path)
    tables = {}
    english = own.get(SOURCE_LANGUAGE, {})
    for language, texts in own.items():
        for key in sorted(set(texts) & set(window)):
            problems.append(f'{language}.json: "{key}" is the window\'s text, from its '
                            "translations")
        for key in sorted(set(english) ^ set(texts)):
            problems.append(f'{language}.json and en.json differ in "{key}"')
        table = dict(texts)
        table.update(window_texts(language, window, problems))
        tables[language] = table
    for language, table in tables.items():
        for key, text in table.items():
            if key in tables.get(SOURCE_LANGUAGE, {}):
                check_placeholders(key, tables[SOURCE_LANGUAGE][key], text, language, problems)
    if SOURCE_LANGUAGE in tables:
        check_static(tables[SOURCE_LANGUAGE], problems)
    if problems:
        raise Problems("\n".join(problems))
    return tables


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    try:
        tables = build()
    except Problems as problems:
        print(problems, file=sys.stderr)
        print("build_texts.py: the page's texts are not in step with the window's (see "
              "web/i18n/window.json)", file=sys.stderr)
        return 1
    if sys.argv[1] == "--check":
        print("the page's texts: " + ", ".join(tables))
        return 0
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for language, table in tables.items():
        with open(os.path.join(out, f"{language}.json"), "w", encoding="utf-8") as file:
            json.dump(table, file, ensure_ascii=False, indent=1, sort_keys=True)
            file.write("\n")
    with open(os.path.join(out, "languages.js"), "w", encoding="utf-8") as file:
        file.write("// The languages of the page's texts, written by web/i18n/build_texts.py.\n")
        file.write(f"export const LANGUAGES = {json.dumps(list(tables))};\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
