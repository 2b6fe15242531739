// The page against kr-analyze --json: for random histories, books and pages, the four lists
// (text and the style of every byte), the status lines, the icon and the histories shown
// must be the same, and so must the other wizards' names, histories and lists, which stay
// from the last page that brought histories and follow the current book. KR_WEB_SEED picks
// other cases.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch } from './lib/chromium.mjs';
import { bookPage, makeCases, randomHistory, randomSource } from './lib/cases.mjs';
import { analyze, apply, expected, openKr, othersAfter, read, setView } from './lib/kr-page.mjs';
import { serve } from './lib/server.mjs';
import { SITE } from './lib/paths.mjs';

const SEED = Number(process.env.KR_WEB_SEED ?? 20);

let server;
let browser;
let page;

before(async () => {
  server = await serve(SITE);
  browser = await launch();
  // Tall, so that most lists show at once; longer ones are read by scrolling.
  page = await openKr(browser, server.url, { width: 1280, height: 1600 });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// What the cases reached, so that a generator gone dull fails rather than passes.
const seen = {
  lines: 0, finished: 0, guessed: 0, twoHanded: 0, customBooks: 0, consistent: 0, inconsistent: 0,
  otherWizards: 0, otherWizardsKept: 0,
};

// The other wizards the page shows, as kr-analyze reports them.
let others = [];

async function check(c, views, label) {
  await apply(page, c);
  const shown = await read(page);
  const json = analyze(c);
  const before = others;
  others = othersAfter(c, json, others);
  const what = `${label} (seed ${SEED}): ${JSON.stringify(c).slice(0, 2000)}`;
  assert.deepEqual(shown, expected(json, views, others), what);
  seen.otherWizards += others.length;
  if (others.length > 0 && others !== json.others && before.length > 0) seen.otherWizardsKept += 1;
  const entries = ['left', 'right'].flatMap((hand) => [...json[hand].finished, ...json[hand].next]);
  seen.lines += entries.length;
  seen.finished += json.left.finished.length + json.right.finished.length;
  seen.guessed += entries.filter((entry) => entry.style.includes('g')).length;
  seen.twoHanded += entries.filter((entry) => /[a-z]/.test(entry.gestures.slice(0, entry.matched))).length;
  seen.customBooks += json.book.startsWith('Custom (#') ? 1 : 0;
  seen[json.consistent ? 'consistent' : 'inconsistent'] += 1;
  return json;
}

describe('the page shows what kr-analyze --json reports', () => {
  test('with both views on', async () => {
    await setView(page, 'finished', true);
    await setView(page, 'gestureCount', true);
    const cases = makeCases(SEED);
    assert.ok(cases.length >= 500);
    for (const [i, c] of cases.entries()) await check(c, {}, `case ${i}, ${c.kind}`);
    for (const [what, count] of Object.entries(seen)) assert.ok(count >= 20, `only ${count} ${what}`);
  });

  test('with both views off, the lists in progress and the icon alone', async () => {
    await setView(page, 'finished', false);
    await setView(page, 'gestureCount', false);
    const cases = makeCases(SEED + 1, { typed: 20, books: 20, wild: 20 });
    for (const [i, c] of cases.entries())
      await check(c, { finished: false, gestureCount: false }, `case ${i}, ${c.kind}`);
    await setView(page, 'finished', true);
    await setView(page, 'gestureCount', true);
  });

  // A field keeps the last 4,096 characters of a longer history, which is what the analysis
  // reads: kr-analyze is given the whole history and reports it cut.
  test('histories longer than a field holds, typed and pasted', async () => {
    const random = randomSource(SEED + 2);
    const long = (length) =>
      random.string(length, () => random.pick('FPSWDC?')) + randomHistory(random, 8).replaceAll(' ', '');
    let cut = 0;
    const count = (json) => {
      cut += (json.left.cut ? 1 : 0) + (json.right.cut ? 1 : 0);
    };
    const typed = [[long(5000), long(4096)], [long(4097), 'B'], [long(9000), long(6000)]];
    for (const [left, right] of typed)
      count(await check({ book: random.int(0, 3), left, right }, {}, 'typed'));
    for (const [left, right] of [[long(6000), long(100)], [long(4100), long(5000)]]) {
      const page = bookPage(randomSource(SEED + left.length), { left, right });
      count(await check({ book: 0, left: 'B', right: 'B', page }, {}, 'pasted'));
    }
    assert.ok(cut >= 7, `only ${cut} histories cut`);
  });
});
