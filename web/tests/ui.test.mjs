// The page as a person uses it, in headless Chromium: real keys, clicks, the clipboard, a
// dropped file, the views, the spell book, hostile pastes, the layouts, dark mode, German.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launch } from './lib/chromium.mjs';
import {
  HOSTILE_PAGES, MOST_SPELLS_PAGE, accessibleNames, analyze, click, drop, expected, idle, openKr, othersAfter,
  read, setView, spellsPage, timedPaste, usualPage,
} from './lib/kr-page.mjs';
import { OUTPUT, ROOT, SITE } from './lib/paths.mjs';
import { readPng } from './lib/png.mjs';
import { serve } from './lib/server.mjs';

const DATA = path.join(ROOT, 'tests/data');
const PAGE_812 = readFileSync(path.join(DATA, 'battle812.txt'), 'latin1');
const TOO_LARGE = "The clipboard's text is larger than 256 MiB";
const TOO_MANY_SPELLS = 'Battle page refused: its spell list holds more than 1,000,000 spells';
// A saved page and the text a browser's copy of it gives: two wizards, the second below the
// panel.
const TURN_7 = {
  html: readFileSync(path.join(DATA, 'turn7.html'), 'utf8'),
  copied: readFileSync(path.join(DATA, 'turn7.txt'), 'utf8'),
};

let server;
let browser;
let origin;

before(async () => {
  mkdirSync(OUTPUT, { recursive: true });
  server = await serve(SITE);
  origin = server.url.replace(/\/$/, '');
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const KEYS = {
  Tab: { code: 'Tab', keyCode: 9 },
  End: { code: 'End', keyCode: 35 },
  Escape: { code: 'Escape', keyCode: 27 },
  Enter: { code: 'Enter', keyCode: 13, text: '\r' },
  Space: { code: 'Space', keyCode: 32, text: ' ' },
};
const press = (page, key, options = {}) =>
  page.press(key === 'Space' ? ' ' : key, { ...KEYS[key], ...options });

function pageText(page, selector) {
  return page.evaluate((s) => document.querySelector(s).textContent, selector);
}

function setHistories(page, left, right) {
  return page.evaluate(
    (l, r) => {
      for (const [id, value] of [['leftHistory', l], ['rightHistory', r]]) {
        const field = document.getElementById(id);
        field.value = value;
        field.dispatchEvent(new InputEvent('input', { bubbles: true }));
      }
    },
    left,
    right,
  );
}

// The page must show what kr-analyze shows for the same book, page and histories.
async function assertAgrees(page, c, views) {
  await idle(page);
  assert.deepEqual(await read(page), expected(analyze(c), views));
}

// The page's live regions, as screen readers find them: role, politeness and text.
async function liveRegions(page) {
  const { nodes } = await page.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const text = (node) =>
    node.role?.value === 'StaticText'
      ? node.name.value
      : (node.childIds ?? []).map((id) => text(byId.get(id))).join('');
  return nodes
    .filter((node) => !node.ignored && node.properties?.some(({ name }) => name === 'live'))
    .map((node) => ({
      role: node.role.value,
      live: node.properties.find(({ name }) => name === 'live').value.value,
      text: text(node),
    }));
}

// A paste whose clipboard holds `data`, {type: text}, as the browser's paste event brings it.
function pasteData(page, data) {
  return page.evaluate((items) => {
    const clipboardData = new DataTransfer();
    for (const [type, text] of Object.entries(items)) clipboardData.setData(type, text);
    document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData, bubbles: true, cancelable: true }));
  }, data);
}

function selectBook(page, index) {
  return page.evaluate((i) => {
    const select = document.getElementById('book');
    select.value = String(i);
    select.dispatchEvent(new Event('change'));
  }, index);
}

async function putOnClipboard(page, text) {
  await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
  await browser.send('Browser.grantPermissions', {
    origin,
    permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'],
  });
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
}

describe('kr in the browser', () => {
  test('starts as the window does, with its own files only', async () => {
    const page = await browser.newPage();
    const requested = [];
    await page.send('Network.enable');
    page.on('Network.requestWillBeSent', ({ request }) => requested.push(request.url));
    await page.goto(server.url);
    await idle(page);
    assert.equal(await page.evaluate(() => document.title), 'kr - KR Standard spell book');
    assert.deepEqual(
      await page.evaluate(() => [...document.querySelectorAll('#book option')].map((o) => o.textContent)),
      ['KR Standard', 'KR Classic', 'KR NoMonsters', 'Hexbinders'],
    );
    // The window's Help and About: the user guide, the version, the copyright, the licence.
    assert.equal(await pageText(page, '#version'), 'kr Version 2.1');
    assert.equal(await page.evaluate(() => document.getElementById('version').title), '2.1.0');
    assert.equal(await pageText(page, '#copyright'), 'Copyright (C) 2026 Brightmoor Tools');
    const links = await page.evaluate(async () =>
      Promise.all(
        [...document.querySelectorAll('.about a')].map(async (link) => {
          const response = await fetch(link.href);
          return { text: link.textContent.replace(/\s+/g, ' '), ok: response.ok, body: await response.text() };
        }),
      ),
    );
    assert.deepEqual(links.map(({ text, ok }) => [text, ok]), [['User guide', true], ['MIT licence', true]]);
    assert.match(links[0].body, /<title>kr user guide<\/title>/);
    assert.match(links[1].body, /^MIT License\s+Copyright \(c\) 2026 Brightmoor Tools/);
    await assertAgrees(page, { book: 0 }, { finished: false, gestureCount: false });
    assert.ok(requested.length > 5);
    for (const url of requested) assert.ok(url.startsWith(server.url), url);
    assert.deepEqual(page.errors, []);
    // Installable: the browser reads the manifest without a complaint.
    const manifest = await page.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    assert.equal(JSON.parse(manifest.data).name, 'kr');

    // Screen readers (and tests) find the controls by the window's names.
    const names = await accessibleNames(page);
    for (const [name, role] of [
      ['Left hand history', 'textbox'],
      ['Right hand history', 'textbox'],
      ['Left hand next spells', 'list'],
      ['Right hand next spells', 'list'],
      ['Histories consistent', 'image'],
    ])
      assert.equal(names[name], role, name);
    await setView(page, 'finished', true);
    const shown = await accessibleNames(page);
    assert.equal(shown['Left hand finished spells'], 'list');
    assert.equal(shown['Right hand finished spells'], 'list');
    await setHistories(page, 'BFq', 'BFP');
    await idle(page);
    assert.equal((await accessibleNames(page))['Histories inconsistent: 3 gestures each, 1 illegal'], 'image');
  });

  test('every control is reached by Tab, the fields before the lists', async () => {
    const page = await openKr(browser, server.url);
    await setView(page, 'finished', true);
    const order = [];
    for (let i = 0; i < 11; i += 1) {
      await press(page, 'Tab');
      order.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(order, ['book', 'paste', 'gestureCount', 'finished', 'showBook', 'leftHistory',
      'rightHistory', 'leftFinished', 'rightFinished', 'leftNext', 'rightNext']);
    // The views toggle from the keyboard.
    await page.evaluate(() => document.getElementById('gestureCount').focus());
    await press(page, 'Space');
    await idle(page);
    assert.equal(await pageText(page, '#leftStatus'), 'Left Hand: 1 gesture');
    await press(page, 'Enter');
    await idle(page);
    assert.equal(await pageText(page, '#leftStatus'), 'Left Hand');
  });

  test('typed keys are analysed as they come, and a full field keeps its newest turns', async () => {
    const page = await openKr(browser, server.url);
    await setView(page, 'gestureCount', true);
    await setView(page, 'finished', true);
    await click(page, '#leftHistory');
    await press(page, 'End');
    await page.type('wfp');
    await assertAgrees(page, { book: 0, left: 'Bwfp', right: 'B' });
    await press(page, 'Tab');
    await press(page, 'End');
    await page.type('?');
    await assertAgrees(page, { book: 0, left: 'Bwfp', right: 'B?' });
    assert.ok(await page.evaluate(() => performance.getEntriesByName('kr-keystroke').length) >= 1);

    // 4,096 turns, then a key at the end: the oldest turn goes.
    await setHistories(page, 'S'.repeat(4096), 'B');
    await idle(page);
    await click(page, '#leftHistory');
    await press(page, 'End');
    await page.type('FF');
    await idle(page);
    const left = await page.evaluate(() => document.getElementById('leftHistory').value);
    assert.equal(left, `${'S'.repeat(4094)}FF`);
    assert.equal(await pageText(page, '#leftStatus'), 'Left Hand: 4096 gestures');
    assert.equal(await page.evaluate(() => document.getElementById('leftHistory').selectionStart), 4096);
  });

  test('Ctrl+V and Shift+Insert paste a battle page, in a field and elsewhere', async () => {
    const page = await openKr(browser, server.url);
    await setView(page, 'finished', true);
    await setView(page, 'gestureCount', true);
    await putOnClipboard(page, PAGE_812);
    await click(page, '#leftHistory');
    await page.press('v', { code: 'KeyV', keyCode: 86, modifiers: 2, commands: ['paste'] });
    await idle(page);
    // The field took the page's history, not the clipboard's text.
    assert.equal(await page.evaluate(() => document.title), 'kr - Custom (#812) spell book');
    assert.equal(await pageText(page, '#book option:checked'), 'Custom (#812)');
    await assertAgrees(page, { page: PAGE_812 });
    const shown = await read(page);
    assert.equal(shown.left, 'WFPSD');
    assert.equal(shown.right, '->P?P');

    // A built-in book replaces the custom one, which only a paste brings back.
    await page.evaluate(() => {
      const select = document.getElementById('book');
      select.value = '1';
      select.dispatchEvent(new Event('change'));
    });
    await assertAgrees(page, { book: 1, left: 'WFPSD', right: '->P?P' });
    assert.equal(await page.evaluate(() => document.querySelector('#book option[value=custom]')), null);
    await setHistories(page, 'B', 'B');
    await page.evaluate(() => document.activeElement.blur());
    await press(page, 'Insert', { code: 'Insert', keyCode: 45, modifiers: 8, commands: ['paste'] });
    await assertAgrees(page, { page: PAGE_812 });
  });

  test('the Paste button reads the clipboard, and says so when the browser does not let it', async () => {
    const page = await openKr(browser, server.url);
    await putOnClipboard(page, 'LH:F F P\r\nRH: W S\r\n');
    await click(page, '#paste');
    await idle(page);
    assert.deepEqual([(await read(page)).left, (await read(page)).right], ['FFP', 'WS']);
    assert.equal(await page.evaluate(() => document.title), 'kr - KR Standard spell book');

    await browser.send('Browser.setPermission', {
      origin,
      permission: { name: 'clipboard-read' },
      setting: 'denied',
    });
    await click(page, '#paste');
    await idle(page);
    assert.match(await pageText(page, '#notice'), /did not let kr read the clipboard/);
    assert.deepEqual([(await read(page)).left, (await read(page)).right], ['FFP', 'WS']);
    await browser.send('Browser.resetPermissions');
  });

  test('a dropped page file and dropped text are imported', async () => {
    const page = await openKr(browser, server.url);
    await setView(page, 'finished', true);
    await setView(page, 'gestureCount', true);
    await drop(page, { files: [path.join(DATA, 'battle812_lf.txt')] });
    await assertAgrees(page, { page: readFileSync(path.join(DATA, 'battle812_lf.txt'), 'latin1') });
    assert.equal(await page.evaluate(() => document.title), 'kr - Custom (#812) spell book');
    const text = { mimeType: 'text/plain', data: 'Left: ? ?\r\nRight: P P\r\n' };
    await drop(page, { items: [text] }, { x: 200, y: 120 });
    const shown = await read(page);
    assert.deepEqual([shown.left, shown.right], ['??', 'PP']);
  });

  // After every import the message line says what the page held, or why nothing changed, as
  // the window's status bar says it: the same parts in the same order, the same plural forms,
  // and German from the built texts, so that a text left untranslated shows. The German cases
  // are the window's own (tests/ui/test_import_notice.cpp).
  test('an import says what it took, or why nothing changed, in the words of the window', async () => {
    const folder = path.join(OUTPUT, 'notices');
    rmSync(folder, { recursive: true, force: true });
    mkdirSync(folder, { recursive: true });
    const noPage = 'hello, see you next turn';
    const withOther = ['Game 812: 4 spells; histories of 5 and 5 turns; 1 other wizard',
      'Spiel 812: 4 Zauber; Gesten aus 5 und 5 Zügen; 1 anderer Zauberer'];
    const noText = ['The clipboard holds no text', 'Die Zwischenablage enthält keinen Text'];
    const clipboardNoPage = ['The clipboard holds no battle page', 'Die Zwischenablage enthält keine Duellseite'];
    // How the page comes: pasted, dropped as text, by the Paste button, or dropped as a file of
    // the name given (null text: no such file).
    const cases = [
      ['a page', 'paste', PAGE_812,
        'Game 812: 3 spells; histories of 5 and 5 turns', 'Spiel 812: 3 Zauber; Gesten aus 5 und 5 Zügen'],
      ['a page of three wizards', 'drop', `${TURN_7.copied}Marrow\r\nLeft: S\r\nRight: D\r\n`,
        'Game 812: 4 spells; histories of 5 and 5 turns; 2 other wizards',
        'Spiel 812: 4 Zauber; Gesten aus 5 und 5 Zügen; 2 andere Zauberer'],
      ['a saved HTML page', 'turn7.html', TURN_7.html, ...withOther],
      ['HTML alone', 'button html', TURN_7.html, ...withOther],
      ['a book only', 'button', 'Spellbook for Game 9:\r\nSD Magic Missile\r\nGestures\r\n',
        'Game 9: 1 spell; no history', 'Spiel 9: 1 Zauber; keine Gesten'],
      ['an empty book without a number', 'paste', 'Spellbook for Game \r\nGestures\r\n',
        'Custom (#): no spells; no history', 'Custom (#): keine Zauber; keine Gesten'],
      ['a book named otherwise, a left history', 'duel.txt',
        'Spellbook for Game 5: (turn 3)\r\nSD Magic Missile\r\nWFP Cause Light Wounds\r\nGestures\r\nLeft: W F\r\n',
        'Custom (#5 (turn 3)): 2 spells; a left history of 2 turns',
        'Custom (#5 (turn 3)): 2 Zauber; Gesten der linken Hand aus 2 Zügen'],
      ['histories only', 'drop', 'Left: S D\r\nRight: W W P\r\n',
        'No spell book; histories of 2 and 3 turns', 'Kein Zauberbuch; Gesten aus 2 und 3 Zügen'],
      ['histories of one turn', 'paste', 'LH:W\nRH: S\n',
        'No spell book; histories of 1 and 1 turn', 'Kein Zauberbuch; Gesten aus 1 und 1 Zug'],
      // A full stop and an illegal character take no turn.
      ['a right history only', 'paste', 'Turn 3\nRH: W . x\n',
        'No spell book; a right history of 1 turn', 'Kein Zauberbuch; Gesten der rechten Hand aus 1 Zug'],
      // The page's turns, not those the field keeps.
      ['a history longer than a field', 'paste', `Left: ${'S'.repeat(5000)}\r\n`,
        'No spell book; a left history of 5000 turns', 'Kein Zauberbuch; Gesten der linken Hand aus 5000 Zügen'],
      ['no page', 'paste', noPage, ...clipboardNoPage],
      ['no page', 'button', noPage, ...clipboardNoPage],
      ['no page', 'drop', noPage,
        'The dropped text holds no battle page', 'Der abgelegte Text enthält keine Duellseite'],
      ['no page', 'notes.txt', noPage, 'notes.txt holds no battle page', 'notes.txt enthält keine Duellseite'],
      ['an empty text', 'paste', '', ...noText],
      ['an empty clipboard', 'button', '', ...noText],
      ['a missing file', 'missing.txt', null,
        'Cannot open missing.txt: no such file', 'missing.txt lässt sich nicht öffnen: Datei nicht gefunden'],
    ];
    const bring = async (page, way, text) => {
      if (way === 'paste') await pasteData(page, { 'text/plain': text });
      else if (way === 'drop') await drop(page, { items: [{ mimeType: 'text/plain', data: text }] });
      else if (way.startsWith('button')) {
        await putOnClipboard(page, way === 'button' ? text : '');
        if (way === 'button html')
          await page.evaluate((html) => navigator.clipboard.write([
            new ClipboardItem({ 'text/html': new Blob([html], { type: 'text/html' }) }),
          ]), text);
        await click(page, '#paste');
      } else {
        const file = path.join(folder, way);
        rmSync(file, { force: true });
        if (text !== null) writeFileSync(file, text);
        await drop(page, { files: [file] });
      }
      await idle(page);
    };
    const { userAgent } = await browser.send('Browser.getVersion');
    for (const [language, column] of [['en', 3], ['de', 4]]) {
      const page = await browser.newPage();
      await page.send('Emulation.setUserAgentOverride', { userAgent, acceptLanguage: language });
      await page.goto(server.url);
      await idle(page);
      assert.equal(await page.evaluate(() => document.documentElement.lang), language);
      // One live region, there before its first message: one that appears with it is not
      // announced.
      assert.deepEqual(await liveRegions(page), [{ role: 'status', live: 'polite', text: '' }]);
      for (const c of cases) {
        const [what, way, text] = c;
        await setHistories(page, 'WF', 'S');
        await idle(page);
        const title = await page.evaluate(() => document.title);
        await bring(page, way, text);
        const where = `${language}, ${what}, ${way}`;
        const said = await pageText(page, '#notice');
        assert.equal(said, c[column], where);
        assert.deepEqual(await liveRegions(page), [{ role: 'status', live: 'polite', text: said }], where);
        // What changed nothing says why; what did, what it took.
        const shown = await read(page, []);
        const changed = shown.left !== 'WF' || shown.right !== 'S' ||
          (await page.evaluate(() => document.title)) !== title;
        assert.equal(changed, !/holds no|Cannot open|enthält keine|nicht öffnen/.test(said), where);
      }
      await browser.send('Browser.resetPermissions');
      assert.deepEqual(page.errors, [], language);
      await browser.send('Target.closeTarget', { targetId: page.targetId });
    }
  });

  // A saved page is HTML: dropped as a file, pasted with no text beside it or read by the
  // Paste button, it gives what its copied text gives, the wizard below the panel too.
  test('a saved HTML page is read as its copied text, every way it comes', async () => {
    const page = await openKr(browser, server.url, { width: 1280, height: 1600 });
    await setView(page, 'finished', true);
    await setView(page, 'gestureCount', true);
    const json = analyze({ page: TURN_7.copied });
    assert.deepEqual(json.others.map(({ wizard }) => wizard), ['Quillon']);
    const want = expected(json);
    const ways = [
      ['pasted text', () => pasteData(page, { 'text/plain': TURN_7.copied })],
      ['dropped file', () => drop(page, { files: [path.join(DATA, 'turn7.html')] })],
      ['pasted HTML', () => pasteData(page, { 'text/html': TURN_7.html })],
      ['dropped HTML', () => drop(page, { items: [{ mimeType: 'text/html', data: TURN_7.html }] })],
      ['Paste button', async () => {
        await putOnClipboard(page, '');
        await page.evaluate((html) => navigator.clipboard.write([
          new ClipboardItem({ 'text/html': new Blob([html], { type: 'text/html' }) }),
        ]), TURN_7.html);
        await click(page, '#paste');
      }],
    ];
    for (const [way, bring] of ways) {
      // From a book and histories of another page, and no other wizard.
      await pasteData(page, { 'text/plain': readFileSync(path.join(DATA, 'battle812_lf.txt'), 'latin1') });
      await selectBook(page, 2);
      await idle(page);
      assert.deepEqual((await read(page, [])).others, [], way);
      await bring();
      await idle(page);
      assert.deepEqual(await read(page), want, way);
      assert.equal(await page.evaluate(() => document.title), 'kr - Custom (#812) spell book', way);
      assert.equal(await pageText(page, '#notice'), 'Game 812: 4 spells; histories of 5 and 5 turns; 1 other wizard', way);
    }
    await browser.send('Browser.resetPermissions');
    assert.deepEqual(page.errors, []);
  });

  // The other wizards are the page's: another book analyses them again, a page without
  // histories leaves them, and one that brings histories takes them away.
  test('the other wizards follow the book and the pages that bring histories', async () => {
    const page = await openKr(browser, server.url, { width: 1280, height: 1600 });
    await setView(page, 'finished', true);
    await setView(page, 'gestureCount', true);
    await pasteData(page, { 'text/plain': TURN_7.copied });
    await idle(page);
    let shown = analyze({ page: TURN_7.copied }).others;
    const fields = { left: 'WFPSD', right: '->P?P' };
    for (const c of [
      { book: 3, ...fields },
      { book: 1, ...fields, page: 'Spellbook for Game 9\r\nPS Shield Two\r\ncSD Both\r\nGestures\r\n' },
      { book: 1, ...fields },
    ]) {
      if (c.book !== undefined) await selectBook(page, c.book);
      await idle(page);
      if (c.page) await pasteData(page, { 'text/plain': c.page });
      await idle(page);
      const json = analyze(c);
      shown = othersAfter(c, json, shown);
      assert.equal(shown.length, 1);
      assert.deepEqual(await read(page), expected(json, {}, shown), JSON.stringify(c));
    }
    assert.equal((await read(page, [])).others[0].name, 'Quillon');
    // Screen readers find the wizard's part of the page by its name.
    const { nodes } = await page.send('Accessibility.getFullAXTree');
    assert.ok(nodes.some((node) => node.role?.value === 'region' && node.name?.value === 'Quillon'));
    // A page with one wizard leaves none.
    await pasteData(page, { 'text/plain': PAGE_812 });
    await idle(page);
    assert.deepEqual((await read(page, [])).others, []);
    assert.equal(await page.evaluate(() => document.getElementById('others').hidden), true);
    assert.deepEqual(page.errors, []);
  });

  test('the views show and hide the finished lists and the status lines', async () => {
    const page = await openKr(browser, server.url);
    const visible = () =>
      page.evaluate(() =>
        ['leftFinished', 'rightFinished', 'leftNext', 'rightNext'].map((id) =>
          document.getElementById(id).checkVisibility()),
      );
    const captions = () =>
      page.evaluate(() =>
        [...document.querySelectorAll('.spells h2')]
          .filter((h) => h.checkVisibility())
          .map((h) => h.textContent));
    assert.deepEqual(await visible(), [false, false, true, true]);
    assert.deepEqual(await captions(), []);
    await setHistories(page, 'BFq', 'BFP');
    await setView(page, 'finished', true);
    assert.deepEqual(await visible(), [true, true, true, true]);
    assert.deepEqual(await captions(), ['Finished Spells', 'Finished Spells', 'Next Spells', 'Next Spells']);
    await setView(page, 'gestureCount', true);
    assert.equal(await pageText(page, '#leftStatus'), 'Left Hand: 3 gestures, 1 illegal');
    assert.equal(await pageText(page, '#rightStatus'), 'Right Hand: 3 gestures');
    assert.equal(await page.evaluate(() => document.getElementById('statusIcon').dataset.state), 'inconsistent');
    await setHistories(page, 'B.F', 'BFF');
    await assertAgrees(page, { left: 'B.F', right: 'BFF' });
    assert.equal(await page.evaluate(() => document.getElementById('statusIcon').dataset.state), 'consistent');
    await setView(page, 'finished', false);
    assert.deepEqual(await visible(), [false, false, true, true]);
  });

  test('the spell book lists the current book', async () => {
    const page = await openKr(browser, server.url);
    const bookLines = (json) =>
      json.spells.map(({ gestures, name }) => {
        const text = `${gestures} - ${name}`;
        return { text, style: '.'.repeat(Buffer.byteLength(text)) };
      });
    for (const [index, name] of [[0, 'KR Standard'], [3, 'Hexbinders']]) {
      await page.evaluate((i) => {
        const select = document.getElementById('book');
        select.value = String(i);
        select.dispatchEvent(new Event('change'));
      }, index);
      await idle(page);
      await click(page, '#showBook');
      const json = analyze({ book: index });
      assert.equal(await pageText(page, '#bookTitle'), name);
      assert.equal(await pageText(page, '#bookCount'), `${json.spells.length} spells`);
      assert.deepEqual((await read(page, ['bookList'])).bookList, bookLines(json));
      await press(page, 'Escape');
      assert.equal(await page.evaluate(() => document.getElementById('bookDialog').open), false);
    }
  });

  test('a text without a page, larger than 256 MiB or with too many spells, changes nothing and says so', async () => {
    const page = await openKr(browser, server.url);
    await setHistories(page, 'WFP', 'SD');
    await idle(page);
    const before = await read(page);
    // The text that `expression` makes, pasted or dropped as the browser's events bring it.
    const bring = (type, expression) =>
      page.evaluate((event, source) => {
        const data = new DataTransfer();
        data.setData('text/plain', eval(source));
        const init = { bubbles: true, cancelable: true };
        document.body.dispatchEvent(event === 'paste'
          ? new ClipboardEvent('paste', { clipboardData: data, ...init })
          : new DragEvent('drop', { dataTransfer: data, ...init }));
      }, type, expression);
    const paste = (expression) => bring('paste', expression);
    await paste('"just some words"');
    await idle(page);
    assert.equal(await pageText(page, '#notice'), 'The clipboard holds no battle page');
    // One spell more than a book may hold.
    await paste('"Spellbook for Game 9\\r\\n" + "SD Magic Missile\\r\\n".repeat(1000001) + "Gestures\\r\\nLeft: S\\r\\n"');
    await idle(page);
    assert.equal(await pageText(page, '#notice'), TOO_MANY_SPELLS);
    assert.deepEqual(await read(page), before);
    assert.equal(await page.evaluate(() => document.title), 'kr - KR Standard spell book');
    // Too long in UTF-16, and longer only once encoded as UTF-8; pasted and dropped.
    for (const [type, notice] of [['paste', TOO_LARGE], ['drop', 'The dropped text is larger than 256 MiB']])
      for (const text of ['"Left: F".padEnd(256 * 2 ** 20 + 1, "F")', '"Left: ä".padEnd(2 ** 27 + 8, "ä")']) {
        await paste('""');
        await idle(page);
        await bring(type, text);
        await idle(page);
        assert.equal(await pageText(page, '#notice'), notice, `${type} ${text}`);
        assert.deepEqual(await read(page), before);
      }
    const big = path.join(OUTPUT, 'too-large-page.txt');
    writeFileSync(big, 'Left: F\r\n');
    truncateSync(big, 256 * 2 ** 20 + 1);
    await paste('""');
    await idle(page);
    await drop(page, { files: [big] });
    rmSync(big);
    assert.equal(await pageText(page, '#notice'), 'Cannot open too-large-page.txt: larger than 256 MiB');
    assert.deepEqual(await read(page), before);
    assert.equal(await page.evaluate(() => document.title), 'kr - KR Standard spell book');
  });

  // The page's own thread must stay free while the worker takes the page in: the longest
  // gap between timer ticks while a paste is answered tells.
  test('a hostile paste is answered within 2 s and leaves the page responsive', async () => {
    const page = await openKr(browser, server.url);
    await setView(page, 'finished', true);
    for (const [what, source] of Object.entries(HOSTILE_PAGES)) {
      const { answered, longestGap } = await timedPaste(page, source);
      console.log(`# ${what}: answered in ${answered.toFixed(0)} ms, longest gap ${longestGap.toFixed(0)} ms`);
      assert.ok(answered < 2000, `${what}: ${answered} ms`);
      assert.ok(longestGap < 500, `${what}: the page's thread was held ${longestGap} ms`);
    }
    // The 100,000-spell book is current: nearly every spell is in progress on both hands, and
    // the last line comes when the list is scrolled to its end.
    const { count, last } = await page.evaluate(async () => {
      const list = document.getElementById('leftNext');
      const size = list.querySelector('.line[aria-setsize]').getAttribute('aria-setsize');
      list.scrollTop = list.scrollHeight;
      const lastLine = () => list.querySelector(`.line[aria-posinset="${size}"]`);
      for (let i = 0; i < 100 && !lastLine(); i += 1) await new Promise((resolve) => setTimeout(resolve, 20));
      return { count: Number(size), last: lastLine()?.textContent };
    });
    assert.ok(count > 80000, `${count} spells in progress`);
    assert.match(last, /^\d: .* - Spell \d+$/);
    assert.match(await pageText(page, '#book option[value=custom]'), /^Custom \(#1\)$/);
  });

  // The most spells that a page can hold, 53 million in 256 MiB, are refused as soon as the
  // spell list has been counted past a book's million; nothing changes. (Handing the page to
  // the worker takes most of the time; scripts/build-web.sh --bench gives it.)
  test('a page of 53 million spells is refused and changes nothing', async () => {
    const page = await openKr(browser, server.url);
    await setHistories(page, 'WFP', 'SD');
    await idle(page);
    const before = await read(page);
    const { answered } = await timedPaste(page, MOST_SPELLS_PAGE);
    console.log(`# 53 million spells: refused in ${answered.toFixed(0)} ms`);
    assert.equal(await pageText(page, '#notice'), TOO_MANY_SPELLS);
    assert.deepEqual(await read(page), before);
    assert.equal(await page.evaluate(() => document.title), 'kr - KR Standard spell book');
    await browser.send('Target.closeTarget', { targetId: page.targetId });
  });

  // The page's first lines of the left list, by their place and count, once the frames that
  // add the lines around the view have come.
  const shownLines = (page) =>
    page.evaluate(async () => {
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      return [...document.querySelectorAll('#leftNext .line[aria-posinset]')].slice(0, 20).map((line) =>
        `${line.getAttribute('aria-posinset')}/${line.getAttribute('aria-setsize')} ${line.textContent}`);
    });

  // A worker stopped in the debugger makes no progress at all, as one that spins would make
  // none. A book of up to 250,000 spells is analysed on the page's thread and stays; a larger
  // one, which the worker held, is read again from its page.
  test('a worker that makes no progress is ended, and the book stays', async () => {
    for (const [spells, held] of [[100000, 'the page'], [300000, 'the worker']]) {
      const page = await openKr(browser, server.url);
      await page.watchWorkers();
      await setView(page, 'finished', true);
      await timedPaste(page, spellsPage(spells, 3));
      assert.equal(await pageText(page, '#book option[value=custom]'), 'Custom (#3)', held);
      const before = await shownLines(page);
      assert.ok(before.length > 0, held);

      await page.pauseNewestWorker();
      const stuck = await timedPaste(page, () => 'Spellbook for Game 4\r\nSD Magic Missile\r\n');
      // It says that it is reading after a second, and gives up after two.
      console.log(`# ${held}'s book: the page answered after ${stuck.answered.toFixed(0)} ms`);
      assert.ok(stuck.answered >= 2000 && stuck.answered < 5000, `${held}: answered after ${stuck.answered} ms`);
      assert.equal(await pageText(page, '#notice'),
        'kr made no progress reading the battle page');
      assert.equal(await pageText(page, '#book option[value=custom]'), 'Custom (#3)', held);
      assert.deepEqual(await shownLines(page), before, held);
      // The worker started afresh; a key still answers.
      await click(page, '#rightHistory');
      await press(page, 'End');
      await page.type('p');
      await idle(page);
      assert.equal((await read(page, [])).right, '??p', held);
      assert.ok((await shownLines(page))[0].startsWith('1/'), held);
      assert.deepEqual(page.errors, [], held);
    }
  });

  // A valid page of 100 MB takes its time on a loaded machine, and is read all the same:
  // Chromium runs on two processors, where six busy threads of its own (workers of the page
  // that spin) take their share beside kr's worker.
  test('a 100 MB page is read with the processors busy', async () => {
    const loaded = await launch({ cpus: allowedCpus().slice(0, 2).join(',') });
    try {
      const page = await openKr(loaded, server.url);
      // Each busy thread says that it has started, and spins from then on.
      await page.evaluate(async (count) => {
        const spin = URL.createObjectURL(new Blob(['postMessage(0); for (;;);'], { type: 'text/javascript' }));
        window.spinning = Array.from({ length: count }, () => new Worker(spin));
        await Promise.all(window.spinning.map((worker) => new Promise((resolve) => { worker.onmessage = resolve; })));
      }, 6);
      const read100 = await timedPaste(page, usualPage(100e6));
      await page.evaluate(() => window.spinning.forEach((worker) => worker.terminate()));
      console.log(`# 100 MB with the processors busy: read in ${read100.answered.toFixed(0)} ms, `
        + `said so after ${read100.said?.toFixed(0)} ms, longest gap ${read100.longestGap.toFixed(0)} ms`);
      assert.equal(await page.evaluate(() => document.title), 'kr - Custom (#812) spell book');
      assert.match(await pageText(page, '#notice'), /^Game 812: \d+ spells; histories of 5 and 5 turns$/);
      const shown = await read(page, []);
      assert.deepEqual([shown.left, shown.right], ['WFPSD', '->P?P']);
      // A reading that lasts well over a second says so while it lasts.
      if (read100.answered > 1500)
        assert.ok(read100.said !== null && read100.said < read100.answered, 'no notice while reading');
    } finally {
      await loaded.close();
    }
  });

  test('narrow and wide, light and dark: the hands side by side where there is room', async () => {
    const page = await openKr(browser, server.url);
    await setView(page, 'finished', true);
    await setView(page, 'gestureCount', true);
    await setHistories(page, 'PSDF?W', 'DSF?wP');
    await idle(page);
    const box = (id) => page.evaluate((i) => document.getElementById(i).getBoundingClientRect().toJSON(), id);
    for (const scheme of ['light', 'dark']) {
      const features = [{ name: 'prefers-color-scheme', value: scheme }];
      await page.send('Emulation.setEmulatedMedia', { features });
      for (const [layout, width, height] of [['wide', 1280, 800], ['narrow', 390, 844]]) {
        await page.setViewport(width, height);
        await new Promise((resolve) => setTimeout(resolve, 100));
        await page.screenshot(path.join(OUTPUT, `kr-web-${layout}-${scheme}.png`));
        const left = await box('leftHistory');
        const right = await box('rightHistory');
        const leftNext = await box('leftNext');
        if (layout === 'wide') {
          assert.equal(left.top, right.top);
          assert.ok(left.right < right.left);
        } else {
          assert.ok(right.top > leftNext.bottom, 'the right hand below the left one');
          assert.ok(left.width > width * 0.8);
        }
        const overflow = await page.evaluate(
          () => document.documentElement.scrollWidth - document.documentElement.clientWidth,
        );
        assert.equal(overflow, 0, `${layout}: no sideways scrolling`);
      }
      // Guessed gestures readable on the lists' background.
      const colours = await page.evaluate(() => {
        const guess = document.querySelector('#leftNext .guess');
        return {
          guess: getComputedStyle(guess).color,
          text: getComputedStyle(document.querySelector('#leftNext .line')).color,
          background: getComputedStyle(document.getElementById('leftNext')).backgroundColor,
        };
      });
      assert.ok(contrast(colours.guess, colours.background) >= 4.5, JSON.stringify(colours));
      assert.ok(contrast(colours.text, colours.background) >= 4.5, JSON.stringify(colours));
      if (scheme === 'light') assert.equal(colours.guess, 'rgb(170, 17, 34)');
      else assert.ok(Math.abs(hue(colours.guess) - hue('rgb(170, 17, 34)')) < 3, colours.guess);
    }
  });

  // The browser's Print gives what the window's printout holds: each hand's name, history and
  // spells in progress, in full, side by side, black on white; no bar, no finished spells, no
  // status lines.
  test('Print gives both histories and their spells in progress in full, in two columns', async () => {
    const page = await openKr(browser, server.url);
    await setView(page, 'finished', true);
    await setView(page, 'gestureCount', true);
    await page.send('Emulation.setEmulatedMedia', { features: [{ name: 'prefers-color-scheme', value: 'dark' }] });
    const c = { book: 0, left: '?', right: 'SW?' };
    await setHistories(page, c.left, c.right);
    await idle(page);
    const json = analyze(c);
    assert.ok(json.left.next.length > 30 && json.right.next.length > 30);

    const { data } = await page.send('Page.printToPDF', { paperWidth: 8.27, paperHeight: 11.69 });
    const pdf = path.join(OUTPUT, 'kr-web-print.pdf');
    writeFileSync(pdf, Buffer.from(data, 'base64'));
    const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    const rows = text.split('\n').map((row) => row.trimEnd()).filter((row) => row.trim() !== '');
    const escape = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    const sideBySide = (left, right) => new RegExp(`^${escape(left)}\\s{2,}${escape(right)}$`);
    const lines = (entries) => entries.map(({ line }) => line.replace(/\n$/, ''));
    const left = ['Left Hand', c.left, ...lines(json.left.next)];
    const right = ['Right Hand', c.right, ...lines(json.right.next)];
    assert.equal(rows.length, Math.max(left.length, right.length), text);
    rows.forEach((row, i) => {
      if (i < left.length && i < right.length) assert.match(row, sideBySide(left[i], right[i]));
      else assert.equal(row.trim(), (left[i] ?? right[i]).trim());
    });
    for (const absent of ['Finished Spells', 'Next Spells', 'gesture', 'Spell Book', 'Paste'])
      assert.ok(!text.includes(absent), `"${absent}" printed`);
    assert.equal(await page.evaluate(() => document.title), 'kr - KR Standard spell book');
    assert.equal(await page.evaluate(() => document.getElementById('printout').childElementCount), 0);

    // Black on white: every pixel of the page as printed is grey, the paper white.
    execFileSync('pdftoppm', ['-r', '50', '-f', '1', '-l', '1', pdf, path.join(OUTPUT, 'kr-web-print')]);
    const ppm = readFileSync(path.join(OUTPUT, 'kr-web-print-1.ppm'));
    const [, width, height] = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.toString('latin1', 0, 32)).map(Number);
    const pixels = ppm.subarray(ppm.length - width * height * 3);
    let ink = 0;
    for (let i = 0; i < pixels.length; i += 3) {
      const [r, g, b] = pixels.subarray(i, i + 3);
      assert.ok(Math.max(r, g, b) - Math.min(r, g, b) <= 8, `pixel ${i / 3} is rgb(${r}, ${g}, ${b})`);
      if (r < 128) ink += 1;
    }
    assert.deepEqual([...pixels.subarray(0, 3)], [255, 255, 255]);
    assert.ok(ink > 1000, `${ink} dark pixels`);

    // A page's book can give lists of millions: each prints its first 1,000 lines and says how
    // many more there are.
    await timedPaste(page, spellsPage(2000, 3));
    const count = await page.evaluate(() =>
      Number(document.querySelector('#leftNext .line[aria-setsize]').getAttribute('aria-setsize')));
    assert.ok(count > 1000, `${count} spells in progress`);
    const { data: long } = await page.send('Page.printToPDF', { paperWidth: 8.27, paperHeight: 11.69 });
    writeFileSync(pdf, Buffer.from(long, 'base64'));
    const longText = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    assert.equal(longText.match(/\d: [A-Za-z]+ [A-Za-z]* ?- Spell \d+/g).length, 2 * 1000);
    assert.equal(longText.match(new RegExp(`… and ${count - 1000} more spells`, 'g'))?.length, 2, longText.slice(-500));
  });

  // The toolbar's icons are drawn on the bar's dark face in light and dark alike: the number
  // sign, in dark ink, must still stand out from its button, pressed or not, by the colours
  // on screen (at four pixels a CSS pixel, so that the stroke's inside outweighs its edges).
  test('the gesture count icon stands out from its button, in light and dark', async () => {
    const page = await openKr(browser, server.url);
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 800, deviceScaleFactor: 4, mobile: false });
    for (const scheme of ['light', 'dark']) {
      await page.send('Emulation.setEmulatedMedia', { features: [{ name: 'prefers-color-scheme', value: scheme }] });
      for (const pressed of [false, true]) {
        await setView(page, 'gestureCount', pressed);
        await page.evaluate(() => document.activeElement.blur());
        const box = await page.evaluate(() => document.querySelector('#gestureCount img').getBoundingClientRect().toJSON());
        const { data } = await page.send('Page.captureScreenshot', {
          format: 'png',
          clip: { x: box.x - 4, y: box.y, width: box.width + 4, height: box.height, scale: 1 },
        });
        const shot = readPng(Buffer.from(data, 'base64'));
        const colour = ([r, g, b]) => `rgb(${r}, ${g}, ${b})`;
        // The button's face just left of the icon, and every pixel of the icon that is not it.
        const face = colour(shot.pixel(4, Math.floor(shot.height / 2)));
        const ink = [];
        for (let y = 0; y < shot.height; y += 1)
          for (let x = 16 + 1; x < shot.width; x += 1) {
            const ratio = contrast(colour(shot.pixel(x, y)), face);
            if (ratio >= 1.1) ink.push(ratio);
          }
        ink.sort((a, b) => a - b);
        const median = ink[Math.floor(ink.length / 2)];
        const what = `${scheme}, ${pressed ? 'pressed' : 'not pressed'}: ${ink.length} pixels of ink on ${face}`;
        assert.ok(ink.length > 500, what);
        assert.ok(median >= 3, `${what}: contrast ${median.toFixed(2)}`);
      }
    }
  });

  // The page's German is the window's: every text that the two share reads as kr_de.ts has it,
  // the plural forms too.
  test('German from the browser languages, in the words of the window', async () => {
    const page = await browser.newPage();
    const { userAgent } = await browser.send('Browser.getVersion');
    await page.send('Emulation.setUserAgentOverride', { userAgent, acceptLanguage: 'de-CH,de;q=0.9,en;q=0.5' });
    await page.goto(server.url);
    await idle(page);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');

    const german = windowTranslations(path.join(ROOT, 'translations/kr_de.ts'));
    const shared = JSON.parse(readFileSync(path.join(ROOT, 'web/i18n/window.json'), 'utf8'));
    const shown = await page.evaluate(() =>
      [...document.querySelectorAll('[data-text], [data-label], [data-title]')].flatMap((element) => [
        ...(element.dataset.text ? [[element.dataset.text, element.textContent]] : []),
        ...(element.dataset.label ? [[element.dataset.label, element.getAttribute('aria-label')]] : []),
        ...(element.dataset.title ? [[element.dataset.title, element.title]] : []),
      ]),
    );
    let compared = 0;
    for (const [key, text] of shown) {
      if (!(key in shared)) continue;
      const [context, source] = shared[key];
      assert.equal(text, german[`${context}\0${source}`].replace(/&(.)/g, '$1'), `${key} ("${source}")`);
      compared += 1;
    }
    // Among them the texts that the page once worded otherwise.
    const texts = new Map(shown);
    assert.equal(texts.get('finishedSpells'), 'Vollendete Zauber');
    assert.equal(texts.get('leftHistory'), 'Gesten der linken Hand');
    assert.equal(texts.get('showBook'), 'Zauberbuch anzeigen');
    assert.equal(texts.get('gestureCountTitle'), 'Zeigt oder verbirgt die Gestenzahl');
    assert.ok(compared >= 18, `${compared} texts compared`);

    assert.equal(await page.evaluate(() => document.title), 'kr - Zauberbuch KR Standard');
    assert.equal(await pageText(page, '#leftStatus'), 'Linke Hand');
    assert.equal(await pageText(page, '#version'), 'kr Version 2.1');
    await setView(page, 'gestureCount', true);
    const iconTip = () => page.evaluate(() => document.getElementById('statusIcon').title);
    for (const [left, right, leftStatus, rightStatus, tip] of [
      ['B', 'B', 'Linke Hand: 1 Geste', 'Rechte Hand: 1 Geste', 'Gesten stimmig'],
      ['BFq', 'B', 'Linke Hand: 3 Gesten, 1 ungültig', 'Rechte Hand: 1 Geste',
        'Gesten nicht stimmig: 3 und 1 Gesten, 1 ungültig'],
      ['q', 'x', 'Linke Hand: 1 Geste, 1 ungültig', 'Rechte Hand: 1 Geste, 1 ungültig',
        'Gesten nicht stimmig: je 1 Geste, 2 ungültig'],
      ['', 'BF', 'Linke Hand: 0 Gesten', 'Rechte Hand: 2 Gesten', 'Gesten nicht stimmig: 0 und 2 Gesten'],
    ]) {
      await setHistories(page, left, right);
      await idle(page);
      assert.deepEqual(
        [await pageText(page, '#leftStatus'), await pageText(page, '#rightStatus'), await iconTip()],
        [leftStatus, rightStatus, tip],
      );
      assert.equal((await accessibleNames(page))[tip], 'image');
    }
    await click(page, '#showBook');
    assert.match(await pageText(page, '#bookCount'), /^\d+ Zauber$/);
    assert.equal(await pageText(page, '#bookDialog button'), 'OK');
    await press(page, 'Escape');

    // The other wizards in the window's words, a book too long with the number as German
    // writes it.
    await pasteData(page, { 'text/plain': TURN_7.copied });
    await idle(page);
    assert.equal(await pageText(page, '#othersTitle'), 'Weitere Zauberer');
    assert.deepEqual(
      await page.evaluate(() => [...document.querySelectorAll('#others .status, #others h4')].map((e) => e.textContent)),
      ['Linke Hand', 'Rechte Hand', 'Vollendete Zauber', 'Vollendete Zauber', 'Nächste Zauber', 'Nächste Zauber'],
    );
    await pasteData(page, {
      'text/plain': `Spellbook for Game 9\r\n${'SD Magic Missile\r\n'.repeat(1000001)}Gestures\r\n`,
    });
    await idle(page);
    assert.equal(await pageText(page, '#notice'),
      'Duellseite abgelehnt: ihre Zauberliste hat mehr als 1.000.000 Zauber');
  });
});

describe('offline', () => {
  test('opens from the service worker once the server is gone', async () => {
    const own = await serve(SITE);
    const offline = await launch();
    try {
      const page = await openKr(offline, own.url);
      await page.until(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return registration?.active?.state === 'activated' && navigator.serviceWorker.controller !== null;
      });
      await own.close();
      await page.reload();
      await idle(page);
      assert.equal(await page.evaluate(() => document.title), 'kr - KR Standard spell book');
      await setHistories(page, 'SWFP', 'SSD');
      await idle(page);
      assert.equal((await read(page)).leftNext[0].text, '3: WFP SFW - Summon Giant');
    } finally {
      await offline.close();
      await own.close();
    }
  });
});

// The processors this process may run on, as numbers.
function allowedCpus() {
  const list = /^Cpus_allowed_list:\s*(.*)$/m.exec(readFileSync('/proc/self/status', 'utf8'))[1];
  return list.split(',').flatMap((range) => {
    const [first, last = first] = range.split('-').map(Number);
    return Array.from({ length: last - first + 1 }, (_, i) => first + i);
  });
}

// The translations of a .ts file: {"context\0source": translation, or its numerus forms}.
function windowTranslations(ts) {
  const script = [
    'import json, sys, xml.etree.ElementTree as ET',
    'texts = {}',
    'for context in ET.parse(sys.argv[1]).getroot().iter("context"):',
    '    for message in context.iter("message"):',
    '        translation = message.find("translation")',
    '        forms = [form.text for form in translation.iter("numerusform")]',
    '        key = context.findtext("name") + "\\0" + message.findtext("source")',
    '        texts[key] = forms or translation.text',
    'print(json.dumps(texts))',
  ].join('\n');
  return JSON.parse(execFileSync('python3', ['-c', script, ts], { encoding: 'utf8' }));
}

function channels(colour) {
  return colour.match(/[\d.]+/g).slice(0, 3).map(Number);
}

function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, b2] = channels(colour).map((c) => {
      const v = c / 255;
      return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b2;
  };
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

function hue(colour) {
  const [r, g, b] = channels(colour).map((c) => c / 255);
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  if (max === min) return 0;
  const d = max - min;
  const h = max === r ? ((g - b) / d) % 6 : max === g ? (b - r) / d + 2 : (r - g) / d + 4;
  return (h * 60 + 360) % 360;
}
