// Random cases for the differential test: histories typed against the built-in books, pages
// with random books (two-handed gestures among them), and pages of random shape for the
// parser. One seed gives the same cases everywhere.

export function randomSource(seed) {
  // mulberry32
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const random = {
    next,
    int: (low, high) => low + Math.floor(next() * (high - low + 1)),
    chance: (p) => next() < p,
    pick: (items) => items[Math.floor(next() * items.length)],
    string: (length, character) => Array.from({ length }, character).join(''),
  };
  return random;
}

export const BOOKS = ['KR Standard', 'KR Classic', 'KR NoMonsters', 'Hexbinders'];

// Characters a history may hold: the legal ones (lower case too) and a few of every kind
// that is not, beyond ASCII too. No line breaks: a history field holds one line.
export const LEGAL = 'FPSWDCfpswdc>-#Bb?.';
const ILLEGAL = [' ', 'x', 'Q', 'z', '1', '!', ':', '\t', '\u0007', 'ä', 'É', 'ß', '\u00a0',
  '\u009b', '€', '中', '😀'];

function historyCharacter(random) {
  return random.chance(0.85) ? random.pick(LEGAL) : random.pick(ILLEGAL);
}

export function randomHistory(random, longest = 24) {
  const length = random.chance(0.1) ? random.int(0, 200) : random.int(0, longest);
  return random.string(length, () => historyCharacter(random));
}

// A spell's gestures: one hand's upper case, both hands' lower case, now and then a mark or
// a letter that no history shows. ASCII, as the game's are.
function randomGestures(random) {
  const length = random.chance(0.1) ? random.int(9, 14) : random.int(1, 8);
  return random.string(length, () => {
    if (random.chance(0.2)) return random.pick('cdfpsw');
    if (random.chance(0.05)) return random.pick('?>-#BxQ');
    return random.pick('DFPSWC');
  });
}

const WORDS = ['Fire', 'Storm', 'Shield', 'Magic', 'Missile', 'Counter', 'Spell', 'of', 'the',
  'Summon', 'Ice', 'Élémentaire', 'Zauber', 'Blitz', 'Щит', '魔法', '(+)', '(C->F)', 'No:Colon',
  'x', '🔥'];

function randomName(random) {
  const words = random.string(random.int(1, 4), () => `${random.pick(WORDS)} `).split(' ');
  let name = words.filter((w) => w !== '').join(random.chance(0.1) ? '  ' : ' ');
  if (random.chance(0.1)) name += '  '; // trailing blanks stay
  if (random.chance(0.05)) name += '\t!';
  return name;
}

// A history as a page writes it: gestures with blanks between them.
function spaced(random, history) {
  return Array.from(history)
    .map((c) => (random.chance(0.5) ? `${c} ` : c))
    .join('');
}

const MARKERS = ['SpellBook for Game ', 'Spellbook for Game ', 'SpellBook for game ',
  'Spellbook for game '];

function historyWithoutBlanks(random, longest) {
  return randomHistory(random, longest).replaceAll(' ', '');
}

// A well-formed battle page: a title, a book of `spells` entries, the two histories, and now
// and then further wizards, most of them named by a line above their hands.
export function bookPage(random, { spells = random.int(0, 45), left, right } = {}) {
  const lines = [`Duel ${random.int(1, 9999)}, turn ${random.int(1, 40)}`];
  lines.push(`${random.pick(MARKERS)}${random.int(1, 99999)}:`, '');
  for (let i = 0; i < spells; i += 1) {
    const gestures = randomGestures(random);
    const colon = random.chance(0.3) ? ':' : '';
    lines.push(`${gestures}${colon}${' '.repeat(random.int(1, 3))}${randomName(random)}`);
  }
  lines.push('Gestures');
  lines.push(`Left: ${spaced(random, left ?? historyWithoutBlanks(random, 20))}`);
  lines.push(`Right: ${spaced(random, right ?? historyWithoutBlanks(random, 20))}`);
  for (let wizard = random.chance(0.4) ? random.int(1, 3) : 0; wizard > 0; wizard -= 1) {
    if (random.chance(0.8)) lines.push(randomName(random));
    lines.push(`Left: ${spaced(random, historyWithoutBlanks(random, 20))}`);
    lines.push(`Right: ${spaced(random, historyWithoutBlanks(random, 20))}`);
  }
  const end = random.chance(0.8) ? '\r\n' : '\n';
  return lines.join(end) + end;
}

// A page of random shape: markers, entries, keys and text in any order, with any line ends,
// now and then a NUL.
export function wildPage(random) {
  const line = () => {
    switch (random.int(0, 11)) {
      case 0:
        return `${random.pick(MARKERS)}${random.chance(0.8) ? random.int(1, 999) : 'x: y'}`;
      case 1:
      case 2:
        return `${randomGestures(random)}${' '.repeat(random.int(0, 2))}${randomName(random)}`;
      case 3:
        return random.pick(['Gestures', 'Turn', 'SD', '']);
      case 4:
        return `Left: ${spaced(random, historyWithoutBlanks(random, 16))}`;
      case 5:
        return `LH:${spaced(random, historyWithoutBlanks(random, 16))}`;
      case 6:
        return `Right: ${spaced(random, historyWithoutBlanks(random, 16))}`;
      case 7:
        return `RH:${spaced(random, historyWithoutBlanks(random, 16))}`;
      case 8:
        return random.pick(['Left:W F', 'Right:P', 'left: D', 'c:DPW: Dispel: Magic', 'SD\tMagic Missile']);
      case 9:
        return `${randomName(random)} ${randomHistory(random, 10)}`;
      default:
        return '';
    }
  };
  let page = '';
  for (let i = random.int(0, 25); i > 0; i -= 1) {
    page += line();
    page += random.pick(['\r\n', '\r\n', '\r\n', '\n', '\r', '\r\n\r\n']);
  }
  if (random.chance(0.05)) {
    const at = random.int(0, page.length);
    page = `${page.slice(0, at)}\0${page.slice(at)}`;
  }
  return page;
}

// What the page is asked to do: select `book` (an index into BOOKS), type `left` and
// `right`, then paste `page`, each when given.
export function makeCases(seed, { typed = 200, books = 250, wild = 150 } = {}) {
  const random = randomSource(seed);
  const cases = [];
  const legal = (length) => random.string(length, () => random.pick(LEGAL));
  const start = () => {
    const book = random.int(0, BOOKS.length - 1);
    // A fifth of the pairs are consistent: legal and equally long.
    if (random.chance(0.2)) {
      const length = random.int(0, 24);
      return { book, left: legal(length), right: legal(length) };
    }
    return { book, left: randomHistory(random), right: randomHistory(random) };
  };
  // The kinds in a random order, so that typed histories and another book follow a page
  // whose other wizards stay.
  const left = { typed, books, wild };
  while (left.typed + left.books + left.wild > 0) {
    const pick = random.int(1, left.typed + left.books + left.wild);
    if (pick <= left.typed) {
      left.typed -= 1;
      cases.push({ kind: 'typed', ...start() });
    } else if (pick <= left.typed + left.books) {
      left.books -= 1;
      cases.push({ kind: 'book page', ...start(), page: bookPage(random) });
    } else {
      left.wild -= 1;
      cases.push({ kind: 'wild page', ...start(), page: wildPage(random) });
    }
  }
  return cases;
}

// The last `count` characters of a text.
export function lastCharacters(text, count) {
  return Array.from(text).slice(-count).join('');
}
