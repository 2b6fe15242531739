// Battle pages and the books they bring, off the page's thread: no page, however large or
// strange, holds up typing or scrolling. Requests are answered one at a time, in order. A
// message {id, progress: true} tells that the worker has taken a request up, or done a step
// of a long one: that it is still at work.
import { Session } from './session.js';

let session;
let failure = 'not started';

async function start() {
  session = undefined;
  try {
    session = await Session.create();
  } catch (error) {
    failure = String(error);
  }
}

const REQUESTS = new Set(['page', 'analyze', 'other', 'lines', 'book']);
let queue = start();

self.onmessage = ({ data }) => {
  queue = queue.then(async () => {
    if (!session || !REQUESTS.has(data.type)) {
      self.postMessage({ id: data.id, error: session ? `no request ${data.type}` : failure });
      return;
    }
    const progress = () => self.postMessage({ id: data.id, progress: true });
    progress();
    try {
      const result = session[data.type](data, progress);
      // A book handed over is moved, not copied.
      self.postMessage({ id: data.id, result }, result.bookData ? [result.bookData.buffer] : []);
    } catch (error) {
      // The module ends when memory runs out; a fresh one holds no page's book.
      self.postMessage({ id: data.id, error: String(error), reset: true });
      await start();
    }
  });
};
