// The analysis, off the page's thread: no page, however large, holds up typing or scrolling.
// Requests are answered one at a time, in the order they came; see kr_web.cpp for what each
// call of the module does.
import createKr from './kr.js';

// Lines sent with a list; more come as it is scrolled.
const FIRST_LINES = 120;
// kr_lines' number of the book's list; 0 to 3 are the analysis's.
const BOOK_LIST = 4;

const encoder = new TextEncoder();
const decoder = new TextDecoder();
let kr;
let about;
let failure = 'not started';
// The request that made the current analysis and the current book.
const epochs = { analysis: 0, book: 0 };

async function start() {
  kr = undefined;
  try {
    kr = await createKr();
    about = reply(() => kr._kr_about());
  } catch (error) {
    kr = undefined;
    failure = String(error);
  }
}

function reply(call) {
  call();
  const at = kr._kr_output();
  return JSON.parse(decoder.decode(kr.HEAPU8.subarray(at, at + kr._kr_output_size())));
}

function input(...parts) {
  const size = parts.reduce((sum, part) => sum + part.length, 0);
  let at = kr._kr_input(size);
  for (const part of parts) {
    kr.HEAPU8.set(part, at);
    at += part.length;
  }
}

const requests = {
  about: () => about,
  book: ({ id, index }) => {
    epochs.book = id;
    return { ...reply(() => kr._kr_select_builtin(index, FIRST_LINES)), epoch: id };
  },
  analyze: ({ id, left, right, finished }) => {
    epochs.analysis = id;
    const leftBytes = encoder.encode(left);
    input(leftBytes, encoder.encode(right));
    const result = reply(() => kr._kr_analyze(leftBytes.length, finished ? 1 : 0, FIRST_LINES));
    return { ...result, epoch: id };
  },
  // Lines of what the page shows: `epoch` names the analysis or book it was shown from.
  lines: ({ list, first, count, epoch }) => {
    if (epoch !== (list < BOOK_LIST ? epochs.analysis : epochs.book)) return { lines: null };
    return reply(() => kr._kr_lines(list, first, count));
  },
  page: ({ id, text }) => {
    // Every UTF-16 unit is at least one byte of UTF-8: a text that long is refused unread.
    if (text.length > about.maxPageBytes) return { refused: true };
    const bytes = encoder.encode(text);
    if (bytes.length > about.maxPageBytes) return { refused: true };
    input(bytes);
    const result = reply(() => kr._kr_apply_page(FIRST_LINES));
    if (result.book) {
      epochs.book = id;
      result.book.epoch = id;
    }
    return result;
  },
};

let queue = start();

self.onmessage = ({ data }) => {
  queue = queue.then(async () => {
    if (!kr) {
      self.postMessage({ id: data.id, error: failure });
      return;
    }
    try {
      self.postMessage({ id: data.id, result: requests[data.type](data) });
    } catch (error) {
      // The module ends when memory runs out; a fresh one has the standard book again.
      self.postMessage({ id: data.id, error: String(error), reset: true });
      await start();
    }
  });
};
