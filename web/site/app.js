// The page: two history fields, the status lines and icon, the four lists, the books and the
// two views, as the desktop window has them, and below them the other wizards of the last
// battle page.
//
// Two sessions of the same module answer it. A battle page goes to the worker (worker.js), so
// that no page, however large, holds up this thread. The built-in books, and a page's book of
// up to HERE_SPELLS spells, which the worker hands over, are analysed here: a key's lists are
// then drawn in the same frame as the key itself, where the browser, busy with that frame,
// would take the worker's answer only for the next one. A larger book stays in the worker.
import { LineList } from './list.js';
import { OtherWizards } from './others.js';
import { PRINT_LINES, clearPrintout, fillPrintout } from './printout.js';
import { BOOK_LIST, OTHER_LISTS, Session } from './session.js';
import { Texts } from './texts.js';

const $ = (id) => document.getElementById(id);

const [texts, session] = await Promise.all([Texts.load(navigator.languages), Session.create()]);
texts.apply(document);

// ---- The two sessions, behind one way of asking ----

let lastRequest = 0;
const nextId = () => {
  lastRequest += 1;
  return lastRequest;
};

const here = {
  ask: async (type, args = {}) => session[type]({ ...args, id: nextId() }),
};

// A key against a book costs about 2.5 ms per 100,000 spells here: a book of up to this many
// leaves room in the key's frame.
const HERE_SPELLS = 250000;

// How long the worker may go without a sign of progress while it reads a page of `bytes`
// bytes: two seconds, and a second for every 2 MB, a pace that the slowest device keeps even
// with its cores busy. Each step of the reading resets the clock; a worker that is silent
// longer is stuck, and is ended.
const QUIET_MS = 2000;
const SLOWEST_BYTES_PER_MS = 2000;
const pageQuietMs = (bytes) => QUIET_MS + bytes / SLOWEST_BYTES_PER_MS;
// A page still being read after this long says so.
const READING_NOTICE_MS = 1000;

// The worker, started afresh when it goes quiet too long or its module runs out of memory.
class Remote {
  constructor() {
    this.waiting = new Map();
    this.timer = undefined;
    this.start();
  }

  start() {
    this.worker = new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
    this.worker.onmessage = ({ data }) => {
      if (!data.progress) {
        const request = this.waiting.get(data.id);
        this.waiting.delete(data.id);
        if (data.error === undefined) request.resolve(data.result);
        else request.reject(Object.assign(new Error(data.error), { reset: data.reset === true }));
      }
      this.watch();
    };
  }

  // Ends the worker, and with it whatever it was doing; every request still waiting fails.
  restart(error) {
    this.worker.terminate();
    for (const { reject } of this.waiting.values()) reject(error);
    this.waiting.clear();
    this.watch();
    this.start();
  }

  // From now on, the quiet that the requests waiting allow: the longest of theirs. Every
  // message from the worker calls it again.
  watch() {
    clearTimeout(this.timer);
    let quiet = 0;
    for (const request of this.waiting.values()) quiet = Math.max(quiet, request.quiet);
    if (quiet === 0) return;
    this.timer = setTimeout(
      () => this.restart(Object.assign(new Error('no progress'), { reset: true, slow: true })),
      quiet,
    );
  }

  // `quiet`: how long the worker may go without a sign of progress while it has this request
  // (0: as long as it likes).
  ask(type, args = {}, quiet = 0) {
    return new Promise((resolve, reject) => {
      const id = nextId();
      this.waiting.set(id, { resolve, reject, quiet });
      this.worker.postMessage({ ...args, id, type });
      this.watch();
    });
  }
}
const inWorker = new Remote();

// ---- State ----

const view = { finished: false, gestureCount: false };
const fields = { left: $('leftHistory'), right: $('rightHistory') };
const statusLabels = { left: $('leftStatus'), right: $('rightStatus') };
const icon = $('statusIcon');
const panel = $('panel');
const notice = $('notice');
const bookChoice = $('book');
const bookDialog = $('bookDialog');
const lists = ['leftFinished', 'rightFinished', 'leftNext', 'rightNext'].map(
  (id) => new LineList($(id)),
);
const bookList = new LineList($('bookList'));
const otherWizards = new OtherWizards($('others'), texts);
// The other wizards, [{name, left, right}], of the last battle page that brought histories.
let others = [];

// The current book and the session that holds it; the analysis shown and the session that
// made it.
let book;
let holder = here;
const shown = { from: here, epoch: 0 };

// The message line, which screen readers read as it changes.
function say(text) {
  notice.textContent = text;
}

// A list's model, with the lines beyond its first ones asked of the session that made it.
function model(list, from, epoch, listId) {
  const fetch = async (first, count) =>
    (await from.ask('lines', { list: listId, first, count, epoch })).lines;
  return { ...list, fetch };
}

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

// ---- Books ----

function showBook(summary, builtIn, from) {
  book = summary;
  holder = from;
  document.title = `kr - ${texts.get('bookCaption', summary.name)}`;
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
  $('bookCount').textContent = texts.plural('spellCount', book.spells.count);
  bookList.show(model(book.spells, holder, book.epoch, BOOK_LIST));
}

async function selectBuiltIn(index) {
  showBook(await here.ask('book', { index }), index, here);
  analyse();
  analyseOthers();
}

// ---- Analysis ----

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
      const from = holder;
      let result;
      try {
        const wanted = (i) => Math.max(lists[i].linesWanted(), lists[i + 1].linesWanted());
        const lines = [wanted(0), wanted(2)];
        result = await from.ask('analyze', { ...sent, finished: view.finished, lines });
      } catch (error) {
        await recover(error);
        pending = true;
        continue;
      }
      if (pending) continue; // a newer edit is on its way
      showAnalysis(result, sent, from);
      if (started !== undefined)
        performance.measure('kr-keystroke', { start: started, end: performance.now() });
    }
  } finally {
    analysing = false;
  }
}

function showAnalysis(result, sent, from) {
  shown.from = from;
  shown.epoch = result.epoch;
  icon.dataset.state = result.consistent ? 'consistent' : 'inconsistent';
  // Set only on a change: a screen reader may announce each setting.
  const tip = texts.iconTip(result.consistent, result.hands);
  if (icon.title !== tip) {
    icon.title = tip;
    icon.setAttribute('aria-label', tip);
  }
  ['left', 'right'].forEach((hand, i) => {
    const status = result.hands[i];
    // A history longer than the analysis reads keeps its end, as a full field does.
    if (status.cut !== null && fields[hand].value === sent[hand]) fields[hand].value = status.cut;
    statusLabels[hand].textContent = view.gestureCount
      ? texts.statusLine(`${hand}Hand`, status)
      : texts.get(`${hand}Hand`);
  });
  lists.forEach((list, i) => {
    // The finished lists keep their last content while they are hidden.
    if (view.finished || i >= 2) list.show(model(result.lists[i], from, result.epoch, i));
  });
  if (performance.getEntriesByName('kr-first-render').length === 0)
    performance.mark('kr-first-render');
}

// The other wizards' lists, against the current book, in the session that holds it: again
// whenever the book, the wizards or the view change, not at a key. One analysis of them at a
// time; a change while it runs starts it again.
let analysingOthers = false;
let othersPending = false;

function analyseOthers() {
  othersPending = true;
  if (!analysingOthers) track(runOtherAnalyses());
}

// Each wizard in a task of its own: against a large book, the page's thread is free between
// them.
const nextTask = () => new Promise((resolve) => setTimeout(resolve));

async function runOtherAnalyses() {
  analysingOthers = true;
  try {
    while (othersPending) {
      othersPending = false;
      const wizards = others;
      const from = holder;
      const { finished } = view;
      try {
        // With none, the session forgets those it has.
        if (wizards.length === 0) await from.ask('other', { index: 0, count: 0 });
        for (const [index, { left, right }] of wizards.entries()) {
          if (index > 0) await nextTask();
          if (othersPending) break;
          const lines = otherWizards.linesWanted(index);
          const request = { index, count: wizards.length, left, right, finished, lines };
          const result = await from.ask('other', request);
          if (othersPending) break;
          const models = result.lists.map((list, i) =>
            model(list, from, result.epoch, OTHER_LISTS + 4 * index + i));
          otherWizards.showLists(index, models, finished);
        }
      } catch (error) {
        await recover(error);
        othersPending = true;
      }
    }
  } finally {
    analysingOthers = false;
  }
}

// After the worker was started afresh, once for all the requests that failed with it: the
// book a page brought is read again from that page.
let bookPage = { text: '', kind: 'text' };
let recovering = { from: null, done: Promise.resolve() };
function recover(error) {
  if (!error.reset) throw error;
  if (recovering.from !== error) recovering = { from: error, done: readBookAgain(error) };
  return recovering.done;
}

async function readBookAgain(error) {
  say(texts.get(error.slow ? 'noProgress' : 'importNoMemory'));
  if (holder !== inWorker) return;
  try {
    const { text, kind } = bookPage;
    const { book: again } = await inWorker.ask('page', { text, kind }, pageQuietMs(text.length));
    if (again) {
      showBook(again, -1, inWorker);
      // The other wizards' analyses went with the worker.
      analyseOthers();
      return;
    }
  } catch {
    // Lost after all: a built-in book takes its place.
  }
  showBook(await here.ask('book', { index: 0 }), 0, here);
  analyseOthers();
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
  otherWizards.applyView(view.finished);
  analyse();
  analyseOthers();
}

// ---- Battle pages ----

// Where a battle page came from, as the window tells it when it says what an import did: the
// clipboard (a paste or the Paste button), a dropped text, or a file by its name.
const CLIPBOARD = { source: 'clipboard' };
const DROPPED = { source: 'drop' };
const fileNamed = (name) => ({ source: 'file', name });

// What the window says of a text from each that holds no battle page.
const NO_PAGE = {
  clipboard: 'importClipboardNoPage',
  drop: 'importDropNoPage',
  file: 'importFileNoPage',
};
function tooLarge(from) {
  const size = session.about.maxPageSize;
  if (from.source === 'file') say(texts.get('importUnreadable', from.name, texts.get('fileTooLarge', size)));
  else say(texts.get(from.source === 'drop' ? 'importDropTooLarge' : 'importClipboardTooLarge', size));
}

// A battle page's text as it came from `from`, `kind`: copied text, a saved page (HTML or its
// copied text) or HTML; each is read as its copied text.
async function importPage(text, kind, from) {
  // The window too finds no text in an empty clipboard.
  if (text === '' && from === CLIPBOARD) {
    say(texts.get('importNoText'));
    return;
  }
  // Every UTF-16 unit is at least one byte of UTF-8: a text that long is refused here,
  // without a copy for the worker.
  if (text.length > session.about.maxPageBytes) {
    tooLarge(from);
    return;
  }
  // A page that takes a while says that it is being read.
  const reading = setTimeout(
    () => say(from.name === undefined ? texts.get('reading') : texts.get('readingFile', from.name)),
    READING_NOTICE_MS,
  );
  let result;
  try {
    const request = { text, kind, handOver: HERE_SPELLS };
    result = await inWorker.ask('page', request, pageQuietMs(text.length));
  } catch (error) {
    await recover(error);
    analyse();
    return;
  } finally {
    clearTimeout(reading);
  }
  if (result.refused) {
    tooLarge(from);
    return;
  }
  if (result.tooManySpells) {
    say(texts.get('importTooManySpells', texts.number(session.about.maxBookSpells)));
    return;
  }
  if (!result.book && result.left === null && result.right === null) {
    say(texts.get(NO_PAGE[from.source], from.name));
    return;
  }
  // As the window applies a page: the book first, then each history it holds, and the other
  // wizards with them.
  if (result.bookData) {
    bookPage = { text: '', kind };
    showBook((await here.ask('takeBook', { data: result.bookData })).book, -1, here);
  } else if (result.book) {
    bookPage = { text, kind };
    showBook(result.book, -1, inWorker);
  }
  if (result.left !== null) fields.left.value = result.left;
  if (result.right !== null) fields.right.value = result.right;
  if (result.left !== null || result.right !== null) {
    others = result.others;
    otherWizards.show(others, view.finished);
  }
  say(texts.imported(result.imported, book.name, session.about.partSeparator));
  analyse();
  analyseOthers();
}

async function importFile(file) {
  const from = fileNamed(file.name);
  if (file.size > session.about.maxPageBytes) {
    tooLarge(from);
    return;
  }
  let text;
  try {
    text = await file.text();
  } catch (error) {
    // The reason in the window's words where it has them, else in the browser's.
    const reason = error?.name === 'NotFoundError' ? texts.get('noSuchFile') : String(error?.message ?? error);
    say(texts.get('importUnreadable', from.name, reason));
    return;
  }
  await importPage(text, 'saved', from);
}

// The clipboard's text, or its HTML where it holds no text.
async function readClipboard() {
  const text = await navigator.clipboard.readText();
  if (text !== '' || !navigator.clipboard.read) return { text, kind: 'text' };
  let items = [];
  try {
    items = await navigator.clipboard.read();
  } catch {
    // The browser gives the text alone: there is none.
  }
  for (const item of items)
    if (item.types.includes('text/html'))
      return { text: await (await item.getType('text/html')).text(), kind: 'html' };
  return { text, kind: 'text' };
}

async function pasteClipboard() {
  let page;
  try {
    page = await readClipboard();
  } catch {
    say(texts.get('clipboardDenied'));
    return;
  }
  await importPage(page.text, page.kind, CLIPBOARD);
}

// What a paste or a drop brings: its text, or its HTML where it has no text.
function transferredPage(transfer) {
  const text = transfer?.getData('text/plain') ?? '';
  const html = text === '' ? (transfer?.getData('text/html') ?? '') : '';
  return html !== '' ? { text: html, kind: 'html' } : { text, kind: 'text' };
}

// Ctrl+V, Shift+Insert and the context menu, anywhere: in a history field too, where the
// page is imported rather than its text inserted, as in the window.
document.addEventListener('paste', (event) => {
  event.preventDefault();
  const { text, kind } = transferredPage(event.clipboardData);
  track(importPage(text, kind, CLIPBOARD));
});

function droppable(transfer) {
  return (
    transfer &&
    ['Files', 'text/plain', 'text/html'].some((type) => transfer.types.includes(type))
  );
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
  if (file) {
    track(importFile(file));
    return;
  }
  const { text, kind } = transferredPage(event.dataTransfer);
  track(importPage(text, kind, DROPPED));
});

// ---- Printing ----

// Each hand's spells in progress in full, where this thread holds them; otherwise the lines
// the page has.
function printedLines(index) {
  const list = lists[index];
  if (shown.from === here) {
    const { lines } = session.lines({ list: index, first: 0, count: PRINT_LINES, epoch: shown.epoch });
    if (lines) return lines;
  }
  return list.knownLines(PRINT_LINES);
}

const printout = $('printout');
let screenTitle;
window.addEventListener('beforeprint', () => {
  screenTitle = document.title;
  document.title = texts.get('printTitle');
  fillPrintout(
    printout,
    ['left', 'right'].map((hand, i) => {
      const lines = printedLines(i + 2);
      return {
        name: texts.get(`${hand}Hand`),
        history: fields[hand].value,
        lines,
        more: lists[i + 2].count - lines.length,
      };
    }),
    (more) => texts.plural('notPrinted', more),
  );
});
window.addEventListener('afterprint', () => {
  document.title = screenTitle;
  clearPrintout(printout);
});

// ---- Start ----

$('version').textContent = texts.get('version', session.about.shortVersion);
$('version').title = session.about.version;
$('copyright').textContent = texts.get('copyright', '').trim();
bookChoice.replaceChildren(
  ...session.about.books.map((name, index) => new Option(name, String(index))),
);
bookChoice.addEventListener('change', () => {
  if (bookChoice.value !== 'custom') track(selectBuiltIn(Number(bookChoice.value)));
});
for (const field of Object.values(fields))
  field.addEventListener('input', (event) => analyse(event.timeStamp));
$('paste').addEventListener('click', () => track(pasteClipboard()));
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
