// The page's figures in headless Chromium, served by python3 -m http.server:
// - first render from a warm cache: navigation start to the first analysis on screen, once
//   the service worker holds the files (targets: under 200 ms);
// - a keystroke with the standard book, both views on: the key's input event to the four
//   lists rendered, and the style and layout that follow (under 4 ms);
// - the transferred size of what the first load fetches, compressed (wasm + JavaScript + HTML
//   + CSS under 300 KB);
// - hostile pastes: answered or refused within 2 s.
// Usage: node web/bench/bench-web.mjs [site folder]; writes build-wasm/bench-web.json too.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { launch } from '../tests/lib/chromium.mjs';
import { HOSTILE_PAGES, SLOW_PAGE, click, idle, openKr, setView, timedPaste } from '../tests/lib/kr-page.mjs';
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

  // Keys typed one at a time into the left field, each analysed and shown before the next.
  // A microtask queued by a listener after the page's own runs once the page has put the
  // key's lists into the document; forcing style and layout there adds what the frame needs
  // before it is painted.
  await setView(page, 'finished', true);
  await setView(page, 'gestureCount', true);
  await page.evaluate(() => {
    window.keyTimes = [];
    document.getElementById('leftHistory').addEventListener('input', (event) => {
      queueMicrotask(() => {
        const shown = performance.now();
        void document.body.offsetHeight;
        window.keyTimes.push({ shown: shown - event.timeStamp, laidOut: performance.now() - event.timeStamp });
      });
    });
  });
  await click(page, '#leftHistory');
  const turns = 'WFPSDCPSDFW?';
  for (let i = 0; i < KEYS; i += 1) {
    if (i % 40 === 0) {
      await page.evaluate(() => {
        const field = document.getElementById('leftHistory');
        field.value = 'B';
        field.dispatchEvent(new InputEvent('input'));
      });
      await idle(page);
    }
    await page.type(turns[i % turns.length]);
    await idle(page);
  }
  const { keyTimes, measured } = await page.evaluate(() => ({
    keyTimes: window.keyTimes,
    measured: performance.getEntriesByName('kr-keystroke').map((e) => e.duration),
  }));
  const shown = keyTimes.map((t) => t.shown);
  const laidOut = keyTimes.map((t) => t.laidOut);
  figures.keystroke = {
    median: median(measured),
    p95: percentile(measured, 0.95),
    laidOutMedian: median(laidOut),
    laidOutP95: percentile(laidOut, 0.95),
    keys: measured.length,
  };
  // The listener's microtask must come after the page's lists, or it measured nothing.
  if (median(shown) + 0.2 < median(measured))
    throw new Error('the layout was measured before the lists were shown');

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
  for (const [what, source] of Object.entries(HOSTILE_PAGES))
    figures.hostile[what] = await timedPaste(page, source);
  figures.slowPage = await timedPaste(page, SLOW_PAGE);
} finally {
  await browser.close();
  await server.close();
}

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const { firstRender, keystroke, transferred, hostile, slowPage } = figures;
const say = (...parts) => console.log(parts.join(''));
say(`first render, warm cache (${firstRender.loads} loads): median ${ms(firstRender.median)}, `,
  `max ${ms(firstRender.max)} (target under 200 ms)`);
say(`keystroke, KR Standard, both views on (${keystroke.keys} keys): lists in the document `,
  `median ${ms(keystroke.median)}, 95th percentile ${ms(keystroke.p95)}; with style and layout `,
  `median ${ms(keystroke.laidOutMedian)}, 95th percentile ${ms(keystroke.laidOutP95)} `,
  '(target under 4 ms)');
say(`transferred, wasm + JavaScript + HTML + CSS: ${kb(transferred.core.gzip)} gzip, `,
  `${kb(transferred.core.brotli)} brotli, ${kb(transferred.core.raw)} uncompressed `,
  `(target under 300 KB); all ${transferred.files} files: ${kb(transferred.all.gzip)} gzip`);
for (const [what, { answered, longestGap }] of Object.entries(hostile))
  say(`hostile paste, ${what}: answered in ${ms(answered)}, page thread held at most `,
    `${ms(longestGap)} (target: answered within 2 s)`);
say('a page the worker cannot read in time (53 million spells, 256 MiB): refused in ',
  `${ms(slowPage.said)}, the book before it back by ${ms(slowPage.answered)}, page thread held `,
  `at most ${ms(slowPage.longestGap)} (target: refused within 2 s)`);
writeFileSync(path.join(ROOT, 'build-wasm', 'bench-web.json'), `${JSON.stringify(figures, null, 2)}\n`);
