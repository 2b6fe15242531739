// One kr module (kr_web.cpp) and what it holds: the current book and the last analysis.
// Requests go by name, with the id that names what they make; replies are plain objects.
import createKr from './kr.js';

// Lines sent with a list unless the request asks for another number; more come as it is
// scrolled.
const FIRST_LINES = 64;
// kr_lines' number of the book's list; 0 to 3 are the analysis's, and each other wizard's four
// follow from OTHER_LISTS on, in the same order.
export const BOOK_LIST = 4;
export const OTHER_LISTS = 5;
// kr_apply_page's numbers of the ways a battle page comes.
const PAGE_KINDS = { text: 0, saved: 1, html: 2 };

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export class Session {
  static async create() {
    return new Session(await createKr());
  }

  constructor(kr) {
    this.kr = kr;
    // The requests that made the current analysis, the current book and each other wizard's
    // analysis.
    this.epochs = { analysis: 0, book: 0, others: [] };
    this.about = this.reply(() => kr._kr_about());
  }

  // A new book, made by request `id`: the module has forgotten the analyses of the last one.
  newBook(id) {
    this.epochs = { analysis: 0, book: id, others: [] };
  }

  // The output of `call`, as a view into the module's memory that the next call may change.
  output(call) {
    call();
    const at = this.kr._kr_output();
    return this.kr.HEAPU8.subarray(at, at + this.kr._kr_output_size());
  }

  reply(call) {
    return JSON.parse(decoder.decode(this.output(call)));
  }

  input(...parts) {
    const size = parts.reduce((sum, part) => sum + part.length, 0);
    let at = this.kr._kr_input(size);
    for (const part of parts) {
      this.kr.HEAPU8.set(part, at);
      at += part.length;
    }
  }

  book({ id, index, lines = FIRST_LINES }) {
    this.newBook(id);
    return { ...this.reply(() => this.kr._kr_select_builtin(index, lines)), epoch: id };
  }

  // `lines`: how many of each list's first lines to send, [finished, next].
  analyze({ id, left, right, finished, lines = [FIRST_LINES, FIRST_LINES] }) {
    this.epochs.analysis = id;
    const leftBytes = encoder.encode(left);
    this.input(leftBytes, encoder.encode(right));
    const result = this.reply(() =>
      this.kr._kr_analyze(leftBytes.length, finished ? 1 : 0, ...lines),
    );
    return { ...result, epoch: id };
  }

  // Other wizard `index` of `count` (the rest are forgotten; none at all for an index of
  // `count`): its two histories, as analyze takes them.
  other({ id, index, count, left = '', right = '', finished, lines = [FIRST_LINES, FIRST_LINES] }) {
    this.epochs.others.length = Math.min(this.epochs.others.length, count);
    if (index < count) this.epochs.others[index] = id;
    const leftBytes = encoder.encode(left);
    this.input(leftBytes, encoder.encode(right));
    const result = this.reply(() =>
      this.kr._kr_analyze_other(index, count, leftBytes.length, finished ? 1 : 0, ...lines),
    );
    return { ...result, epoch: id };
  }

  // Lines of what the page shows: `epoch` names the analysis or the book they come from,
  // and null answers for one that is no longer current.
  lines({ list, first, count, epoch }) {
    let current = this.epochs.book;
    if (list < BOOK_LIST) current = this.epochs.analysis;
    else if (list >= OTHER_LISTS) current = this.epochs.others[Math.floor((list - OTHER_LISTS) / 4)];
    if (epoch !== current) return { lines: null };
    return this.reply(() => this.kr._kr_lines(list, first, count));
  }

  // A book handed over from another session's page: `data` as its bookData gave it.
  takeBook({ id, data, lines = FIRST_LINES }) {
    this.input(data);
    const result = this.reply(() => this.kr._kr_take_book(lines));
    if (result.book) {
      this.newBook(id);
      result.book.epoch = id;
    }
    return result;
  }

  // A battle page that came as `kind` (copied text, a saved page or HTML). Where its book has
  // at most `handOver` spells, the reply holds the book as bytes (bookData) for takeBook of
  // another session, which keeps it instead of this one. `progress()` is called as each step
  // of reading it is done.
  page({ id, text, kind = 'text', handOver = -1, lines = FIRST_LINES }, progress = () => {}) {
    // Written straight into the module's input, into room for one byte more than a page may
    // hold: a text that does not fit, or fills it, is too large.
    const limit = this.about.maxPageBytes;
    const room = Math.min(text.length * 3, limit + 1);
    const at = this.kr._kr_input(room);
    const { read, written } = encoder.encodeInto(text, this.kr.HEAPU8.subarray(at, at + room));
    const fits = read === text.length && written <= limit;
    this.kr._kr_input(fits ? written : 0);
    if (!fits) return { refused: true };
    progress();
    this.kr.onProgress = progress;
    let result;
    try {
      result = this.reply(() => this.kr._kr_apply_page(lines, PAGE_KINDS[kind] ?? PAGE_KINDS.text));
    } finally {
      this.kr.onProgress = undefined;
    }
    if (result.book) {
      this.newBook(id);
      result.book.epoch = id;
      if (result.book.spells.count <= handOver) {
        result.bookData = this.output(() => this.kr._kr_book_data()).slice();
        // The other session holds it from now on: this one's copy goes.
        this.kr._kr_select_builtin(0, 0);
        this.newBook(0);
      }
    }
    return result;
  }
}
