// The page's own texts. English stands in index.html (the static texts) and here (the ones
// the page writes); another language is one file, i18n/<code>.json, with the same keys: the
// static ones by their data-text, data-label and data-title names, and those below.

export const english = {
  title: 'kr - {book} spell book',
  leftHand: 'Left Hand',
  rightHand: 'Right Hand',
  consistent: 'Histories consistent',
  inconsistent: 'Histories inconsistent',
  spellCount: { one: '{n} spell', other: '{n} spells' },
  tooLarge: 'The pasted text is larger than {limit}: nothing changed.',
  noPage: 'The pasted text holds no battle page: nothing changed.',
  clipboardDenied: 'The browser did not let kr read the clipboard: press Ctrl+V instead.',
  unreadableFile: 'kr could not read that file: nothing changed.',
  outOfMemory: 'kr ran out of memory on that page: nothing changed.',
  tooSlow: 'kr took too long to read the pasted text: nothing changed.',
  // In English the status lines are the core's own; a translation gives them as
  // statusLine: {one, other} with {hand} and {n}, and illegal with {n}.
};

// The languages that have a file in i18n/.
const translated = ['de'];

// The first of the browser's languages that kr speaks, English when none.
export function chooseLanguage(preferred) {
  for (const tag of preferred ?? []) {
    const base = String(tag).toLowerCase().split('-')[0];
    if (base === 'en') return 'en';
    if (translated.includes(base)) return base;
  }
  return 'en';
}

export class Texts {
  constructor(language, table) {
    this.language = language;
    this.table = { ...english, ...table };
    this.plurals = new Intl.PluralRules(language);
  }

  static async load(preferred) {
    const language = chooseLanguage(preferred);
    if (language === 'en') return new Texts('en', {});
    try {
      const response = await fetch(new URL(`i18n/${language}.json`, import.meta.url));
      if (response.ok) return new Texts(language, await response.json());
    } catch {
      // Offline without the file cached: English.
    }
    return new Texts('en', {});
  }

  // The text `key` with each {name} replaced; a plural text is chosen by `values.n`.
  get(key, values = {}) {
    let text = this.table[key] ?? key;
    if (typeof text === 'object') text = text[this.plurals.select(values.n ?? 0)] ?? text.other;
    return text.replace(/\{(\w+)\}/g, (whole, name) => (name in values ? values[name] : whole));
  }

  // A hand's status line: the core's in English, the translation's otherwise.
  statusLine(hand, status) {
    if (!('statusLine' in this.table)) return status.status;
    let line = this.get('statusLine', { hand: this.get(hand), n: status.characters });
    if (status.illegal > 0) line += this.get('illegal', { n: status.illegal });
    return line;
  }

  // Puts the language's texts into the static page.
  apply(root) {
    root.documentElement.lang = this.language;
    if (this.language === 'en') return;
    for (const element of root.querySelectorAll('[data-text]'))
      if (this.table[element.dataset.text]) element.textContent = this.table[element.dataset.text];
    for (const element of root.querySelectorAll('[data-label]'))
      if (this.table[element.dataset.label])
        element.setAttribute('aria-label', this.table[element.dataset.label]);
    for (const element of root.querySelectorAll('[data-title]'))
      if (this.table[element.dataset.title]) element.title = this.table[element.dataset.title];
  }
}
