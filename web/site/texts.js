// The page's texts in the user's language: i18n/<language>.json, which the build writes from
// the window's translations for every text the window has too, and from the page's own files
// for the rest (web/i18n/build_texts.py). The static page holds the English ones until then.
// Placeholders are the window's: %1, %2 for the values given, %n for the number that picks a
// text's plural form, which a table gives by the browser's plural categories ({one, other}).
import { LANGUAGES } from './i18n/languages.js';

const ENGLISH = LANGUAGES[0];

// The first of the browser's languages that kr speaks, English when none.
export function chooseLanguage(preferred) {
  for (const tag of preferred ?? []) {
    const base = String(tag).toLowerCase().split('-')[0];
    if (LANGUAGES.includes(base)) return base;
  }
  return ENGLISH;
}

async function fetchTable(language) {
  const response = await fetch(new URL(`i18n/${language}.json`, import.meta.url));
  if (!response.ok) throw new Error(`i18n/${language}.json: ${response.status}`);
  return response.json();
}

export class Texts {
  constructor(language, table) {
    this.language = language;
    this.table = table;
    this.plurals = new Intl.PluralRules(language);
  }

  static async load(preferred) {
    const language = chooseLanguage(preferred);
    if (language !== ENGLISH) {
      try {
        return new Texts(language, await fetchTable(language));
      } catch {
        // Offline without the file kept: English.
      }
    }
    return new Texts(ENGLISH, await fetchTable(ENGLISH));
  }

  // The text `key` with %1, %2… replaced by `values`.
  get(key, ...values) {
    return this.fill(this.table[key] ?? key, undefined, values);
  }

  // The form of the text `key` for the number `n`, with %n replaced by it and %1… by `values`.
  plural(key, n, ...values) {
    const forms = this.table[key] ?? key;
    const text = typeof forms === 'object' ? (forms[this.plurals.select(n)] ?? forms.other) : forms;
    return this.fill(text, n, values);
  }

  // A number as the language writes it: "1,000,000", "1.000.000".
  number(n) {
    return new Intl.NumberFormat(this.language).format(n);
  }

  // One pass, so that a value holding "%1" stays as it is.
  fill(text, n, values) {
    return text.replace(/%(n|\d)/g, (mark, which) => {
      if (which === 'n') return n === undefined ? mark : String(n);
      return values[Number(which) - 1] ?? mark;
    });
  }

  // A hand's status line: 'Left Hand: 3 gestures, 1 illegal'.
  statusLine(hand, { characters, illegal }) {
    const line = this.plural('statusLine', characters, this.get(hand));
    return illegal > 0 ? this.plural('illegal', illegal, line) : line;
  }

  // The status icon's label and tooltip for both hands' status: "Histories consistent", or
  // "Histories inconsistent: 5 and 4 gestures, 1 illegal" ("3 gestures each" for fields of one
  // length; the illegal characters of both), as the window says it.
  iconTip(consistent, [left, right]) {
    if (consistent) return this.get('consistent');
    let counts =
      left.characters === right.characters
        ? this.plural('gesturesEach', left.characters)
        : this.get('gesturesApart', left.characters, right.characters);
    const illegal = left.illegal + right.illegal;
    if (illegal > 0) counts = this.plural('illegal', illegal, counts);
    return this.get('inconsistent', counts);
  }

  // What an import took, as the window says it: "Game 812: 3 spells; histories of 5 and 5
  // turns; 1 other wizard". `imported` names its parts and their numbers (kr_apply_page's
  // reply), the book's title by its game's number or else as `bookName`.
  imported({ game, parts }, bookName, separator) {
    const title = game === null ? bookName : this.get('importGame', game);
    const worded = ({ text, count, left, right }) =>
      this.plural(text, count, ...(text === 'importHistories' ? [left, right] : [title]));
    return parts.map(worded).join(separator);
  }

  // Puts the language's texts into the static page.
  apply(root) {
    root.documentElement.lang = this.language;
    if (this.language === ENGLISH) return;
    for (const element of root.querySelectorAll('[data-text]'))
      if (this.table[element.dataset.text]) element.textContent = this.table[element.dataset.text];
    for (const element of root.querySelectorAll('[data-label]'))
      if (this.table[element.dataset.label])
        element.setAttribute('aria-label', this.table[element.dataset.label]);
    for (const element of root.querySelectorAll('[data-title]'))
      if (this.table[element.dataset.title]) element.title = this.table[element.dataset.title];
  }
}
