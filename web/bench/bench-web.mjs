// The page's figures in headless Chromium, served by python3 -m http.server:
// - first render from a warm cache: navigation start to the first analysis on screen, once
//   the service worker holds the files (targets: under 200 ms);
// - a keystroke with the standard book, and with a page's book of 100,000 spells, both views
//   on: the key's input event to the four lists rendered, and the style and layout that follow
//   (under 4 ms);
// - the transferred size of what the first load fetches, compressed (wasm + JavaScript + HTML
//   + CSS under 300 KB);
// - hostile pastes: answered or refused within 2 s (the largest page there can be, of 53
//   million spells, is refused); a page of 100 MB of the usual shape: read, with the page's
//   thread held no more than a moment.
// Usage: node web/bench/bench-web.mjs [site folder]; writes build-wasm/bench-web.json too.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { launch } from '../tests/lib/chromium.mjs';
import {
  HOSTILE_PAGES, MOST_SPELLS_PAGE, click, idle, openKr, setView, timedPaste, usualPage,
} from '../tests/lib/kr-page.mjs';
import { ROOT, SITE } from '../tests/lib/paths.mjs';
import { serve } from '../tests/lib/server.mjs';

const site = process.argv[2] ? path.resolve(process.argv[2]) : SITE;
const LOADS = 20;
const KEYS = 200;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
};
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
};
const ms = (value) => `${value.toFixed(2)} ms`;

// Resolves once the frame that shows what the page did last has been painted.
function framePainted(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve))));
}

// Keys typed one at a time into the left field, both views on, each once the frame of the last
// one is painted, as a person types; every 40 keys the field starts again from `start`. The
// page's own measure runs from the key's input event to the lists put into the document; a
// mutation observer on the lists, which runs right after they are, adds the style and layout
// that the frame needs before it is painted.
async function typeKeys(page, start) {
  await page.evaluate(() => {
    if (window.keyTimes) return;
    window.keyTimes = [];
    let typed;
    // Before the page's own listener, whose lists may be shown before a later one runs.
    document.addEventListener(
      'input',
      (event) => {
        typed = event.timeStamp;
      },
      true,
    );
    const lists = new MutationObserver(() => {
      if (typed === undefined) return;
      const shown = performance.now();
      void document.body.offsetHeight;
      window.keyTimes.push({ shown: shown - typed, laidOut: performance.now() - typed });
      typed = undefined;
    });
    for (const id of ['leftFinished', 'rightFinished', 'leftNext', 'rightNext'])
      lists.observe(document.getElementById(id), { childList: true, subtree: true });
  });
  await click(page, '#leftHistory');
  const turns = 'WFPSDCPSDFW?';
  const keyTimes = [];
  const measured = [];
  for (let i = 0; i < KEYS; i += 1) {
    if (i % 40 === 0) {
      await page.evaluate((value) => {
        const field = document.getElementById('leftHistory');
        field.value = value;
        field.dispatchEvent(new InputEvent('input'));
        field.setSelectionRange(value.length, value.length);
      }, start);
      await idle(page);
    }
    await page.type(turns[i % turns.length]);
    await idle(page);
    await framePainted(page);
    const key = await page.evaluate(() => ({
      times: window.keyTimes.at(-1),
      measured: performance.getEntriesByName('kr-keystroke').at(-1).duration,
    }));
    keyTimes.push(key.times);
    measured.push(key.measured);
  }
  const shown = keyTimes.map((t) => t.shown);
  const laidOut = keyTimes.map((t) => t.laidOut);
  // The observer must run after the page's lists, or it measured nothing.
  if (median(shown) + 0.2 < median(measured))
    throw new Error('the layout was measured before the lists were shown');
  return {
    median: median(measured),
    p95: percentile(measured, 0.95),
    laidOutMedian: median(laidOut),
    laidOutP95: percentile(laidOut, 0.95),
    keys: measured.length,
  };
}

const server = await serve(site);
const browser = await launch();
const figures = {};
try {
  // The first load, with its requests, fills the service worker's cache.
  const page = await browser.newPage();
  const fetched = new Set();
  await page.send('Network.enable');
  page.on('Network.requestWillBeSent', ({ request }) => fetched.add(request.url));
  await page.goto(server.url);
  await idle(page);
  await page.until(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });

  const renders = [];
  for (let i = 0; i < LOADS; i += 1) {
    await page.reload();
    await idle(page);
    renders.push(await page.evaluate(() => performance.getEntriesByName('kr-first-render')[0].startTime));
  }
  figures.firstRender = { median: median(renders), max: Math.max(...renders), loads: LOADS };

  await setView(page, 'finished', true);
  await setView(page, 'gestureCount', true);
  figures.keystroke = await typeKeys(page, 'B');
  // The same keys against a book of 100,000 spells that "??" on both hands puts nearly all in
  // every list: the book a page brought, which the worker holds.
  await timedPaste(page, HOSTILE_PAGES['100,000 spells']);
  figures.bigBookKeystroke = await typeKeys(page, '??');

  // What the first load fetched, compressed as a host would send it.
  const sizes = { raw: 0, gzip: 0, brotli: 0 };
  const core = { raw: 0, gzip: 0, brotli: 0 };
  for (const url of fetched) {
    if (!url.startsWith(server.url)) continue;
    let name = decodeURIComponent(new URL(url).pathname.slice(1)) || 'index.html';
    const bytes = readFileSync(path.join(site, name));
    const compressed = {
      raw: bytes.length,
      gzip: gzipSync(bytes, { level: 9 }).length,
      brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
    };
    const counted = /\.(wasm|js|html|css)$/.test(name) ? [sizes, core] : [sizes];
    for (const total of counted) for (const key of Object.keys(total)) total[key] += compressed[key];
  }
  figures.transferred = { core, all: sizes, files: fetched.size };

  figures.hostile = {};
  for (const [what, source] of Object.entries({
    ...HOSTILE_PAGES,
    '53 million spells, 256 MiB (refused)': MOST_SPELLS_PAGE,
  }))
    figures.hostile[what] = await timedPaste(page, source);
  figures.usualPage = await timedPaste(page, usualPage(100e6));
} finally {
  await browser.close();
  await server.close();
}

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const { firstRender, keystroke, bigBookKeystroke, transferred, hostile, usualPage: usual } = figures;
const say = (...parts) => console.log(parts.join(''));
say(`first render, warm cache (${firstRender.loads} loads): median ${ms(firstRender.median)}, `,
  `max ${ms(firstRender.max)} (target under 200 ms)`);
say(`keystroke, KR Standard, both views on (${keystroke.keys} keys): lists in the document `,
  `median ${ms(keystroke.median)}, 95th percentile ${ms(keystroke.p95)}; with style and layout `,
  `median ${ms(keystroke.laidOutMedian)}, 95th percentile ${ms(keystroke.laidOutP95)} `,
  '(target under 4 ms)');
say(`keystroke, 100,000-spell book: median ${ms(bigBookKeystroke.laidOutMedian)} `,
  `(${bigBookKeystroke.keys} keys, both views on, with style and layout; 95th percentile `,
  `${ms(bigBookKeystroke.laidOutP95)}; lists in the document median ${ms(bigBookKeystroke.median)}) `,
  '(target under 4 ms)');
say(`transferred, wasm + JavaScript + HTML + CSS: ${kb(transferred.core.gzip)} gzip, `,
  `${kb(transferred.core.brotli)} brotli, ${kb(transferred.core.raw)} uncompressed `,
  `(target under 300 KB); all ${transferred.files} files: ${kb(transferred.all.gzip)} gzip`);
for (const [what, { answered, longestGap }] of Object.entries(hostile))
  say(`hostile paste, ${what}: answered in ${ms(answered)}, page thread held at most `,
    `${ms(longestGap)} (target: answered within 2 s)`);
say(`a page of 100 MB of the usual shape: read in ${ms(usual.answered)}, page thread held at `,
  `most ${ms(usual.longestGap)}`);
writeFileSync(path.join(ROOT, 'build-wasm', 'bench-web.json'), `${JSON.stringify(figures, null, 2)}\n`);
