// The page: two history fields, the status lines and icon, the four lists, the books and the
// two views, as the desktop window has them. The analysis runs in worker.js.
import { LineList } from './list.js';
import { Texts } from './texts.js';

const $ = (id) => document.getElementById(id);
const BOOK_LIST = 4;

const texts = await Texts.load(navigator.languages);
texts.apply(document);

// ---- The worker ----

const worker = new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
const waiting = new Map();
let lastRequest = 0;

function ask(type, args = {}) {
  lastRequest += 1;
  const id = lastRequest;
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    worker.postMessage({ ...args, id, type });
  });
}

worker.onmessage = ({ data }) => {
  const request = waiting.get(data.id);
  waiting.delete(data.id);
  if (data.error === undefined) {
    request.resolve(data.result);
  } else {
    const error = new Error(data.error);
    error.reset = data.reset === true;
    request.reject(error);
  }
};

const about = await ask('about');

// ---- State ----

const view = { finished: false, gestureCount: false };
const fields = { left: $('leftHistory'), right: $('rightHistory') };
const statusLabels = { left: $('leftStatus'), right: $('rightStatus') };
const icon = $('statusIcon');
const panel = $('panel');
const notice = $('notice');
const bookChoice = $('book');
const bookDialog = $('bookDialog');

// Each list fetches the lines beyond its first ones from what it was shown from.
const epochs = { analysis: 0, book: 0 };
function fetcher(list) {
  return async (first, count) => {
    const epoch = list === BOOK_LIST ? epochs.book : epochs.analysis;
    const { lines } = await ask('lines', { list, first, count, epoch });
    return lines;
  };
}
const lists = ['leftFinished', 'rightFinished', 'leftNext', 'rightNext'].map(
  (id, list) => new LineList($(id), fetcher(list)),
);
const bookList = new LineList($('bookList'), fetcher(BOOK_LIST));

function say(key, values) {
  notice.textContent = key ? texts.get(key, values) : '';
}

// ---- Books ----

let book;

function showBook(summary, builtIn) {
  book = summary;
  epochs.book = summary.epoch;
  document.title = texts.get('title', { book: summary.name });
  const custom = bookChoice.querySelector('option.custom');
  if (builtIn >= 0) {
    custom?.remove();
    bookChoice.value = String(builtIn);
  } else {
    const option = custom ?? document.createElement('option');
    option.className = 'custom';
    option.value = 'custom';
    option.textContent = summary.name;
    bookChoice.append(option);
    bookChoice.value = 'custom';
  }
  if (bookDialog.open) fillBookDialog();
}

function fillBookDialog() {
  $('bookTitle').textContent = book.name;
  $('bookCount').textContent = texts.get('spellCount', { n: book.spells.count });
  bookList.show(book.spells);
}

async function selectBuiltIn(index) {
  showBook(await ask('book', { index }), index);
  analyse();
}

// ---- Analysis ----

// The panel is busy while a paste, a book or an analysis is on its way.
let busy = 0;
function track(promise) {
  busy += 1;
  panel.setAttribute('aria-busy', 'true');
  return promise.finally(() => {
    busy -= 1;
    if (busy === 0) panel.setAttribute('aria-busy', 'false');
  });
}

// One analysis at a time: edits made while one runs are analysed together next.
let analysing = false;
let pending = false;
let inputTime;

function analyse(time) {
  if (time !== undefined) inputTime = time;
  pending = true;
  if (!analysing) track(runAnalyses());
}

async function runAnalyses() {
  analysing = true;
  try {
    while (pending) {
      pending = false;
      const sent = { left: fields.left.value, right: fields.right.value };
      const started = inputTime;
      inputTime = undefined;
      let result;
      try {
        result = await ask('analyze', { ...sent, finished: view.finished });
      } catch (error) {
        await recover(error);
        pending = true;
        continue;
      }
      if (pending) continue; // a newer edit is on its way
      showAnalysis(result, sent);
      if (started !== undefined)
        performance.measure('kr-keystroke', { start: started, end: performance.now() });
    }
  } finally {
    analysing = false;
  }
}

function showAnalysis(result, sent) {
  epochs.analysis = result.epoch;
  const state = result.consistent ? 'consistent' : 'inconsistent';
  icon.dataset.state = state;
  icon.setAttribute('aria-label', texts.get(state));
  ['left', 'right'].forEach((hand, i) => {
    const status = result.hands[i];
    // A history longer than the analysis reads keeps its end, as a full field does.
    if (status.cut !== null && fields[hand].value === sent[hand]) fields[hand].value = status.cut;
    statusLabels[hand].textContent = view.gestureCount
      ? texts.statusLine(`${hand}Hand`, status)
      : texts.get(`${hand}Hand`);
  });
  if (view.finished) {
    lists[0].show(result.lists[0]);
    lists[1].show(result.lists[1]);
  }
  lists[2].show(result.lists[2]);
  lists[3].show(result.lists[3]);
  if (performance.getEntriesByName('kr-first-render').length === 0)
    performance.mark('kr-first-render');
}

// After the worker lost its module (out of memory): back to a built-in book.
async function recover(error) {
  if (!error.reset) throw error;
  say('outOfMemory');
  const builtIn = bookChoice.value === 'custom' ? 0 : Number(bookChoice.value);
  showBook(await ask('book', { index: builtIn }), builtIn);
}

// ---- Views ----

function applyView() {
  for (const [key, button] of [['finished', $('finished')], ['gestureCount', $('gestureCount')]])
    button.setAttribute('aria-pressed', String(view[key]));
  for (const section of document.querySelectorAll('.finished-left, .finished-right'))
    section.hidden = !view.finished;
  for (const caption of document.querySelectorAll('.next-left h2, .next-right h2'))
    caption.hidden = !view.finished;
  panel.classList.toggle('with-finished', view.finished);
  analyse();
}

// ---- Battle pages ----

function limitText(bytes) {
  const mebibytes = bytes / 2 ** 20;
  return Number.isInteger(mebibytes) ? `${mebibytes} MiB` : `${bytes} bytes`;
}

async function importPage(text) {
  let result;
  try {
    result = await ask('page', { text });
  } catch (error) {
    await recover(error);
    analyse();
    return;
  }
  if (result.refused) {
    say('tooLarge', { limit: limitText(about.maxPageBytes) });
    return;
  }
  if (!result.book && result.left === null && result.right === null) {
    say('noPage');
    return;
  }
  say();
  // As the window applies a page: the book first, then each history it holds.
  if (result.book) showBook(result.book, -1);
  if (result.left !== null) fields.left.value = result.left;
  if (result.right !== null) fields.right.value = result.right;
  analyse();
}

async function importFile(file) {
  if (file.size > about.maxPageBytes) {
    say('tooLarge', { limit: limitText(about.maxPageBytes) });
    return;
  }
  let text;
  try {
    text = await file.text();
  } catch {
    say('unreadableFile');
    return;
  }
  await importPage(text);
}

// Ctrl+V, Shift+Insert and the context menu, anywhere: in a history field too, where the
// page is imported rather than its text inserted, as in the window.
document.addEventListener('paste', (event) => {
  event.preventDefault();
  track(importPage(event.clipboardData?.getData('text/plain') ?? ''));
});

async function pasteClipboard() {
  let text;
  try {
    text = await navigator.clipboard.readText();
  } catch {
    say('clipboardDenied');
    return;
  }
  await importPage(text);
}
$('paste').addEventListener('click', () => track(pasteClipboard()));

function droppable(transfer) {
  return transfer && (transfer.types.includes('Files') || transfer.types.includes('text/plain'));
}

document.addEventListener('dragover', (event) => {
  if (!droppable(event.dataTransfer)) return;
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
  document.body.classList.add('dropping');
});
document.addEventListener('dragleave', (event) => {
  if (event.relatedTarget === null) document.body.classList.remove('dropping');
});
document.addEventListener('drop', (event) => {
  document.body.classList.remove('dropping');
  if (!droppable(event.dataTransfer)) return;
  event.preventDefault();
  const [file] = event.dataTransfer.files;
  track(file ? importFile(file) : importPage(event.dataTransfer.getData('text/plain')));
});

// ---- Start ----

$('version').textContent = `kr ${about.version}`;
bookChoice.replaceChildren(
  ...about.books.map((name, index) => new Option(name, String(index))),
);
bookChoice.addEventListener('change', () => {
  if (bookChoice.value !== 'custom') track(selectBuiltIn(Number(bookChoice.value)));
});
for (const field of Object.values(fields))
  field.addEventListener('input', (event) => analyse(event.timeStamp));
$('finished').addEventListener('click', () => {
  view.finished = !view.finished;
  applyView();
});
$('gestureCount').addEventListener('click', () => {
  view.gestureCount = !view.gestureCount;
  applyView();
});
$('showBook').addEventListener('click', () => {
  fillBookDialog();
  bookDialog.showModal();
});

await track(selectBuiltIn(0));

if ('serviceWorker' in navigator)
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Served from a file or an insecure origin: the page works, only not offline.
  });
