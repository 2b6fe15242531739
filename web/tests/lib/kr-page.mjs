// The kr page as a test sees it: what it shows, read from the page itself (texts, the runs'
// computed weight and colour), and the same case asked of kr-analyze --json.
import { execFileSync } from 'node:child_process';
import { BOOKS, LEGAL, lastCharacters } from './cases.mjs';
import { KR_ANALYZE } from './paths.mjs';

// ---- In the page (each function stands alone: it is sent as its source) ----

// Resolves once no paste, book or analysis is on its way.
async function pageIdle() {
  const panel = document.getElementById('panel');
  while (panel.getAttribute('aria-busy') !== 'false')
    await new Promise((resolve) => setTimeout(resolve, 2));
}

// Selects a built-in book, types both histories and pastes a page, each when given, the way
// the page's own controls and the browser's paste event do it.
function pageApply(c) {
  const $ = (id) => document.getElementById(id);
  if (c.book !== undefined && $('book').value !== String(c.book)) {
    $('book').value = String(c.book);
    $('book').dispatchEvent(new Event('change'));
  }
  for (const hand of ['left', 'right']) {
    if (c[hand] === undefined) continue;
    const field = $(`${hand}History`);
    field.value = c[hand];
    field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText' }));
  }
  if (c.page !== undefined) {
    const clipboardData = new DataTransfer();
    clipboardData.setData('text/plain', c.page);
    document.activeElement.dispatchEvent(
      new ClipboardEvent('paste', { clipboardData, bubbles: true, cancelable: true }),
    );
  }
}

// What the panel shows: the fields, the status lines, the icon, and each shown list's lines
// with one style letter per byte of the line ("." plain, "b" bold, "g" bold in the guess
// colour), read by scrolling through the list; and below it each other wizard's name, fields
// and shown lists, read alike. A byte that is no part of a character shows as U+FFFD (the
// cases hold no U+FFFD of their own).
async function pageRead(listIds, handLists) {
  const $ = (id) => document.getElementById(id);
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const encoder = new TextEncoder();
  const bytes = (text) => {
    let count = 0;
    for (const character of text) count += character === '\uFFFD' ? 1 : encoder.encode(character).length;
    return count;
  };
  const probe = document.createElement('b');
  probe.className = 'guess';
  document.body.append(probe);
  const guess = getComputedStyle(probe).color;
  probe.remove();
  const styleOf = (element) => {
    const style = getComputedStyle(element);
    if (Number(style.fontWeight) < 600) return style.color === guess ? '?' : '.';
    return style.color === guess ? 'g' : 'b';
  };
  const describe = (line) => {
    let text = '';
    let style = '';
    for (const node of line.childNodes) {
      text += node.textContent;
      style += styleOf(node.nodeType === Node.ELEMENT_NODE ? node : line).repeat(bytes(node.textContent));
    }
    return { text, style };
  };
  const readList = async (list) => {
    if (!list.checkVisibility()) return null;
    const found = new Map();
    let count = 0;
    const collect = () => {
      for (const line of list.querySelectorAll('.line[aria-posinset]')) {
        found.set(Number(line.getAttribute('aria-posinset')) - 1, describe(line));
        count = Number(line.getAttribute('aria-setsize'));
      }
    };
    // A list shows its first lines at once; scrolling shows the others a frame later.
    list.scrollTop = 0;
    collect();
    for (let stalled = 0; found.size < count && stalled < 300; ) {
      const before = found.size;
      list.scrollTop += list.clientHeight / 2;
      await frame();
      collect();
      stalled = found.size === before ? stalled + 1 : 0;
    }
    if (list.scrollTop > 0) {
      list.scrollTop = 0;
      await frame();
    }
    return Array.from({ length: count }, (_, i) => found.get(i) ?? null);
  };
  const readLists = async (named) => {
    const lists = {};
    for (const [id, list] of named) {
      lists[id] = await readList(list);
      // The line that sizes the list's width: the longest, by characters.
      if (lists[id] !== null) lists[`${id}Widest`] = list.querySelector('.sizer').textContent;
    }
    return lists;
  };
  const lists = await readLists(listIds.map((id) => [id, $(id)]));
  const others = [];
  if ($('others').checkVisibility())
    for (const wizard of document.querySelectorAll('#others .wizard')) {
      const [left, right] = wizard.querySelectorAll('input');
      const named = handLists.map(([id, selector]) => [id, wizard.querySelector(selector)]);
      others.push({
        name: wizard.querySelector('.wizard-name').textContent,
        left: left.value,
        right: right.value,
        ...(await readLists(named)),
      });
    }
  return {
    left: $('leftHistory').value,
    right: $('rightHistory').value,
    leftStatus: $('leftStatus').textContent,
    rightStatus: $('rightStatus').textContent,
    icon: $('statusIcon').dataset.state,
    iconName: $('statusIcon').getAttribute('aria-label'),
    iconTip: $('statusIcon').title,
    ...lists,
    others,
  };
}

// Pastes the text that the function `source` makes, and measures how long until the page has answered
// (`said`: until its notice changed, if it did), and the longest time its own thread was held
// meanwhile (gaps between 10 ms timer ticks).
async function pageTimedPaste(source) {
  const text = eval(`(${source})`)();
  const panel = document.getElementById('panel');
  const notice = document.getElementById('notice');
  let said = null;
  const watch = new MutationObserver(() => {
    said ??= performance.now() - started;
  });
  watch.observe(notice, { childList: true, characterData: true, subtree: true });
  let last = performance.now();
  let longestGap = 0;
  const timer = setInterval(() => {
    const now = performance.now();
    longestGap = Math.max(longestGap, now - last);
    last = now;
  }, 10);
  const clipboardData = new DataTransfer();
  clipboardData.setData('text/plain', text);
  const started = performance.now();
  document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData, bubbles: true, cancelable: true }));
  while (panel.getAttribute('aria-busy') !== 'false') await new Promise((resolve) => setTimeout(resolve, 5));
  const answered = performance.now() - started;
  clearInterval(timer);
  watch.disconnect();
  return { answered, said, longestGap };
}

// ---- In the test ----


// The source of a function that makes the page of game `game` with `count` spells against
// "??" on both hands, which puts nearly all of them in every list (for timedPaste).
export const spellsPage = (count, game = 1) => `() => {
  const spells = Array.from(
    { length: ${count} },
    (_, i) => \`\${'PSDFW'.repeat(1 + (i % 3)).slice(0, 1 + (i % 9))} Spell \${i}\\r\\n\`,
  );
  return \`Spellbook for Game ${game}\\r\\n\${spells.join('')}Gestures\\r\\nLeft: ? ?\\r\\nRight: ? ?\\r\\n\`;
}`;

// Pages that the page makes itself (for timedPaste): a title of 17 MB, and a book of 100,000
// spells.
export const HOSTILE_PAGES = {
  '17 MB title': () =>
    `SpellBook for Game ${'7'.repeat(17 * 2 ** 20)}\r\n\r\nSD Magic Missile\r\n` +
    'Gestures\r\nLeft: S D\r\nRight: ? ?\r\n',
  '100,000 spells': spellsPage(100000),
};

// A page just under 256 MiB of 53 million spells, the most a page can hold: refused (more
// than 1,000,000) as soon as its spell list is counted.
export const MOST_SPELLS_PAGE = () => `Spellbook for Game 2\r\n${'A b\r\n'.repeat(53e6)}`;

// A page of about `bytes` bytes of the usual shape, grown large: spells of one to eight
// gestures with names of about 180 bytes, and short histories (for timedPaste).
export const usualPage = (bytes) => `() => {
  const letters = 'DFPSWcdsw';
  const words = ['Summon', 'Fire', 'Ice', 'Elemental', 'Wounds', 'Light', 'Heavy', 'Cause',
    'Cure', 'Magic', 'Storm', 'Wall', 'Shield', 'Counter', 'Spell'];
  let seed = 812;
  const random = () => {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    return seed >>> 8;
  };
  const head = 'Kestrel Rock - Duel 812, turn 7\\r\\nSpellbook for Game 812:\\r\\n\\r\\n';
  const tail = 'Gestures\\r\\nLeft: W F P S D\\r\\nRight: - > P ? P\\r\\n';
  const parts = [head];
  let size = head.length + tail.length;
  for (let i = 0; ; i += 1) {
    let line = '';
    for (let g = 1 + (random() % 8); g > 0; g -= 1) line += letters[random() % letters.length];
    line += ' ';
    const start = line.length;
    while (line.length - start < 180) line += \`\${words[random() % words.length]} \`;
    line += \`\${i}\\r\\n\`;
    if (size + line.length > ${bytes}) break;
    size += line.length;
    parts.push(line);
  }
  parts.push(tail);
  return parts.join('');
}`;

// Pastes what `make()` returns; `make`, a function or its source, runs in the page.
export function timedPaste(page, make) {
  return page.evaluate(pageTimedPaste, make.toString());
}

export function idle(page) {
  return page.evaluate(pageIdle);
}

export async function apply(page, c) {
  await page.evaluate(pageApply, c);
  await idle(page);
}

export const PANEL_LISTS = ['leftFinished', 'rightFinished', 'leftNext', 'rightNext'];
// An other wizard's lists, as its section has them, named as the panel's.
const WIZARD_LISTS = [
  ['leftFinished', '.finished-left .list'],
  ['rightFinished', '.finished-right .list'],
  ['leftNext', '.next-left .list'],
  ['rightNext', '.next-right .list'],
];

// What the page shows, with the panel's lists `listIds` (its four unless given).
export function read(page, listIds = PANEL_LISTS) {
  return page.evaluate(pageRead, listIds, WIZARD_LISTS);
}

export async function openKr(browser, url, viewport) {
  const page = await browser.newPage(viewport);
  await page.goto(url);
  await idle(page);
  return page;
}

// Turns a view on by its button, as a click does.
export async function setView(page, id, on) {
  await page.evaluate(
    (buttonId, wanted) => {
      const button = document.getElementById(buttonId);
      if ((button.getAttribute('aria-pressed') === 'true') !== wanted) button.click();
    },
    id,
    on,
  );
  await idle(page);
}

// kr-analyze's answer for a case: the book by name, the page on standard input, the
// histories after "--" so that none is taken for an option. A page with neither a book nor a
// history (kr-analyze's status 3) changes nothing: the answer is then the one without it.
export function analyze(c) {
  const run = (page) => {
    const args = ['--json', '--book', BOOKS[c.book ?? 0]];
    if (page !== undefined) args.push('--page', '-');
    args.push('--', c.left ?? 'B', c.right ?? 'B');
    const options = { input: page ?? '', maxBuffer: 1 << 28, stdio: 'pipe' };
    return JSON.parse(execFileSync(KR_ANALYZE, args, options));
  };
  if (c.page === undefined) return run();
  try {
    return run(c.page);
  } catch (error) {
    if (error.status !== 3) throw error;
    return run();
  }
}

// The other wizards that the page shows after case `c`, whose kr-analyze answer is `json`,
// given those it showed before (`shown`, as this function gave them): a page that reads a
// history brings its own, kr-analyze's "others"; otherwise they stay, and are analysed
// against the book that the case leaves current, as kr-analyze analyses histories of its own.
export function othersAfter(c, json, shown) {
  if (json.page?.left || json.page?.right) return json.others;
  return shown.map(({ wizard, left, right }) => {
    const hands = analyze({ ...c, left: left.history, right: right.history });
    return { wizard, left: hands.left, right: hands.right };
  });
}

// What a history field keeps of a hand that kr-analyze reports: all of it, or the part that
// the analysis read when kr-analyze says the history was cut, and the status line of what it
// keeps.
function kept(hand) {
  if (!hand.cut) return { text: hand.history, status: hand.status, illegal: hand.illegal };
  const text = lastCharacters(hand.history, hand.analysed);
  const illegal = Array.from(text).filter((c) => !LEGAL.includes(c)).length;
  const label = hand.status.slice(0, hand.status.indexOf(':'));
  return {
    text,
    status: `${label}: ${hand.analysed} gestures${illegal > 0 ? `, ${illegal} illegal` : ''}`,
    illegal,
  };
}

// The status icon's label and tip, as the window gives them for what the fields keep: why
// the histories are inconsistent, in the fields' counts.
function iconTip(consistent, left, right) {
  if (consistent) return 'Histories consistent';
  const [l, r] = [left, right].map((hand) => Array.from(hand.text).length);
  let counts = l === r ? `${l} gesture${l === 1 ? '' : 's'} each` : `${l} and ${r} gestures`;
  const illegal = left.illegal + right.illegal;
  if (illegal > 0) counts += `, ${illegal} illegal`;
  return `Histories inconsistent: ${counts}`;
}

// The name the page gives an other wizard whose page gives none.
export const UNNAMED_WIZARD = 'A wizard without a name';

// What the page must show for kr-analyze's answer, in pageRead's terms, with the other
// wizards `others` (kr-analyze's "others" unless given); a line's closing break is the end of
// its element.
export function expected(json, { finished = true, gestureCount = true } = {}, others = json.others) {
  const lines = (entries) =>
    entries.map(({ line, style }) => ({ text: line.replace(/\n$/, ''), style: style.slice(0, -1) }));
  // A shown list's lines and the first of its longest lines, by characters.
  const list = (id, entries) => {
    if (entries === null) return { [id]: null };
    const shown = lines(entries);
    let widest = '';
    for (const { text } of shown) if (Array.from(text).length > Array.from(widest).length) widest = text;
    return { [id]: shown, [`${id}Widest`]: widest };
  };
  const left = kept(json.left);
  const right = kept(json.right);
  // The icon speaks of what the fields keep: legal, and as long as each other.
  const consistent =
    json.left.cut || json.right.cut
      ? left.illegal === 0 &&
        right.illegal === 0 &&
        Array.from(left.text).length === Array.from(right.text).length
      : json.consistent;
  const tip = iconTip(consistent, left, right);
  return {
    left: left.text,
    right: right.text,
    leftStatus: gestureCount ? left.status : 'Left Hand',
    rightStatus: gestureCount ? right.status : 'Right Hand',
    icon: consistent ? 'consistent' : 'inconsistent',
    iconName: tip,
    iconTip: tip,
    ...list('leftFinished', finished ? json.left.finished : null),
    ...list('rightFinished', finished ? json.right.finished : null),
    ...list('leftNext', json.left.next),
    ...list('rightNext', json.right.next),
    others: others.map((wizard) => ({
      name: wizard.wizard === '' ? UNNAMED_WIZARD : wizard.wizard,
      left: kept(wizard.left).text,
      right: kept(wizard.right).text,
      ...list('leftFinished', finished ? wizard.left.finished : null),
      ...list('rightFinished', finished ? wizard.right.finished : null),
      ...list('leftNext', wizard.left.next),
      ...list('rightNext', wizard.right.next),
    })),
  };
}

// A real click in the middle of the element that `selector` finds.
export async function click(page, selector) {
  const { x, y } = await page.evaluate((s) => {
    const box = document.querySelector(s).getBoundingClientRect();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }, selector);
  for (const type of ['mousePressed', 'mouseReleased'])
    await page.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
}

// Drags `data` (DevTools' DragData: items, files) onto the page and drops it there.
export async function drop(page, data, { x = 300, y = 300 } = {}) {
  const drag = { dragOperationsMask: 1, items: [], ...data };
  for (const type of ['dragEnter', 'dragOver', 'drop'])
    await page.send('Input.dispatchDragEvent', { type, x, y, data: drag });
  await idle(page);
}

// The accessibility tree's named nodes: {name: role}.
export async function accessibleNames(page) {
  const { nodes } = await page.send('Accessibility.getFullAXTree');
  const names = {};
  for (const node of nodes)
    if (!node.ignored && node.name?.value) names[node.name.value] = node.role?.value;
  return names;
}
