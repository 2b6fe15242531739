// One kr module (kr_web.cpp) and what it holds: the current book and the last analysis.
// Requests go by name, with the id that names what they make; replies are plain objects.
import createKr from './kr.js';

// Lines sent with a list; more come as it is scrolled.
const FIRST_LINES = 120;
// kr_lines' number of the book's list; 0 to 3 are the analysis's.
export const BOOK_LIST = 4;

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export class Session {
  static async create() {
    return new Session(await createKr());
  }

  constructor(kr) {
    this.kr = kr;
    // The requests that made the current analysis and the current book.
    this.epochs = { analysis: 0, book: 0 };
    this.about = this.reply(() => kr._kr_about());
  }

  reply(call) {
    call();
    const at = this.kr._kr_output();
    return JSON.parse(decoder.decode(this.kr.HEAPU8.subarray(at, at + this.kr._kr_output_size())));
  }

  input(...parts) {
    const size = parts.reduce((sum, part) => sum + part.length, 0);
    let at = this.kr._kr_input(size);
    for (const part of parts) {
      this.kr.HEAPU8.set(part, at);
      at += part.length;
    }
  }

  book({ id, index }) {
    this.epochs.book = id;
    return { ...this.reply(() => this.kr._kr_select_builtin(index, FIRST_LINES)), epoch: id };
  }

  analyze({ id, left, right, finished }) {
    this.epochs.analysis = id;
    const leftBytes = encoder.encode(left);
    this.input(leftBytes, encoder.encode(right));
    const result = this.reply(() =>
      this.kr._kr_analyze(leftBytes.length, finished ? 1 : 0, FIRST_LINES),
    );
    return { ...result, epoch: id };
  }

  // Lines of what the page shows: `epoch` names the analysis or the book they come from,
  // and null answers for one that is no longer current.
  lines({ list, first, count, epoch }) {
    const current = list < BOOK_LIST ? this.epochs.analysis : this.epochs.book;
    if (epoch !== current) return { lines: null };
    return this.reply(() => this.kr._kr_lines(list, first, count));
  }

  page({ id, text }) {
    // Written straight into the module's input, into room for one byte more than a page may
    // hold: a text that does not fit, or fills it, is too large.
    const limit = this.about.maxPageBytes;
    const room = Math.min(text.length * 3, limit + 1);
    const at = this.kr._kr_input(room);
    const { read, written } = encoder.encodeInto(text, this.kr.HEAPU8.subarray(at, at + room));
    const fits = read === text.length && written <= limit;
    this.kr._kr_input(fits ? written : 0);
    if (!fits) return { refused: true };
    const result = this.reply(() => this.kr._kr_apply_page(FIRST_LINES));
    if (result.book) {
      this.epochs.book = id;
      result.book.epoch = id;
    }
    return result;
  }
}
