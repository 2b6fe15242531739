// A scrolling list of styled lines that puts only the lines in view (and, once shown, a few
// around them) into the page, so that a list of any length costs the same to show. A line is
// an array of runs [text, style], style 0 plain, 1 made (bold), 2 guessed (bold, the guess
// colour).

// Lines kept in the page beyond each end of the view, for a scroll to find them there.
const OVERSCAN = 24;
// Lines a list asks for while it has no height to tell how many it shows.
const UNSIZED_LINES = 64;
const STYLE_CLASSES = ['', 'made', 'guess'];

// The nodes of a line's runs.
export function runNodes(runs) {
  return runs.map(([text, style]) => {
    if (style === 0) return text;
    const run = document.createElement('b');
    run.className = STYLE_CLASSES[style];
    run.textContent = text;
    return run;
  });
}

function lineElement(runs) {
  const line = document.createElement('div');
  line.className = 'line';
  line.setAttribute('role', 'listitem');
  line.replaceChildren(...runNodes(runs));
  return line;
}

// Gives a line of the page other runs: where they are styled as its own are, only their texts
// change.
function refill(line, runs) {
  const nodes = line.childNodes;
  const alike =
    nodes.length === runs.length &&
    runs.every(([, style], i) =>
      style === 0 ? nodes[i].nodeType === Node.TEXT_NODE : nodes[i].className === STYLE_CLASSES[style]);
  if (!alike) {
    line.replaceChildren(...runNodes(runs));
    return;
  }
  runs.forEach(([text], i) => {
    if (nodes[i].textContent !== text) nodes[i].textContent = text;
  });
}

// Puts a line of the page at place `index` of `count`; what it has already stays untouched.
function place(line, index, count, height) {
  const top = `${index * height}px`;
  if (line.style.top !== top) line.style.top = top;
  const position = String(index + 1);
  if (line.getAttribute('aria-posinset') !== position) line.setAttribute('aria-posinset', position);
  const size = String(count);
  if (line.getAttribute('aria-setsize') !== size) line.setAttribute('aria-setsize', size);
}

// One line height for every list (they share the line's style), measured once it can be,
// and again after a zoom.
let lineHeight = 0;
window.addEventListener('resize', () => {
  lineHeight = 0;
});

export class LineList {
  constructor(element) {
    this.element = element;
    this.fetchLines = async () => null;
    this.body = document.createElement('div');
    this.body.className = 'list-body';
    this.sizer = document.createElement('div');
    this.sizer.className = 'line sizer';
    this.sizer.setAttribute('aria-hidden', 'true');
    this.body.append(this.sizer);
    element.append(this.body);
    this.count = 0;
    this.lines = [];
    this.shown = new Map();
    // Lines of the page that show nothing any more, for the next lines to take.
    this.spare = [];
    this.generation = 0;
    this.fetching = false;
    this.scheduled = false;
    // Where the list is scrolled and how high it is, kept from its events, so that showing a
    // list on a key reads no layout.
    this.top = 0;
    this.height = 0;
    element.addEventListener(
      'scroll',
      () => {
        this.top = element.scrollTop;
        this.schedule();
      },
      { passive: true },
    );
    this.resizes = new ResizeObserver(([entry]) => {
      this.height = entry.contentRect.height;
      this.schedule();
    });
    this.resizes.observe(element);
  }

  // The list is gone from the page: it no longer follows its element's size.
  close() {
    this.resizes.disconnect();
  }

  // A new list, {count, widestLine, lines (the first ones), fetch}, scrolled to its start;
  // `fetch(first, count)` gives a promise of the lines from `first` on (null: none any more).
  show(model) {
    this.generation += 1;
    this.fetchLines = model.fetch;
    this.count = model.count;
    this.lines = model.lines.slice();
    this.fetching = false;
    // The lines shown stay in the page for the new list's lines to take, in their order,
    // which costs less than new ones.
    this.spare = [...this.shown].sort(([a], [b]) => a - b).map(([, line]) => line);
    this.shown.clear();
    // Mostly the same line from key to key: a sizer left as it was asks for no new layout.
    refill(this.sizer, model.count > 0 ? model.widestLine : []);
    if (this.top !== 0) {
      this.element.scrollTop = 0;
      this.element.scrollLeft = 0;
      this.top = 0;
    }
    // The lines in view now, in the frame of whatever brought the list; those around them in
    // the next.
    this.render(this.height > 0 ? 0 : OVERSCAN);
    this.schedule();
  }

  // How many lines from its start the list shows at once when it is shown: what a list sent
  // with its first lines should hold. The lines around them are fetched a frame later.
  linesWanted() {
    if (this.height <= 0 || lineHeight <= 0) return UNSIZED_LINES;
    return Math.ceil(this.height / lineHeight) + 1;
  }

  // The list's lines from its start that the page has, at most `limit`.
  knownLines(limit) {
    const known = [];
    while (known.length < Math.min(limit, this.count) && this.lines[known.length] !== undefined)
      known.push(this.lines[known.length]);
    return known;
  }

  schedule() {
    if (this.scheduled) return;
    this.scheduled = true;
    requestAnimationFrame(() => {
      this.scheduled = false;
      this.render();
    });
  }

  static lineHeight(body) {
    if (lineHeight > 0) return lineHeight;
    const probe = lineElement([['M', 0]]);
    probe.style.visibility = 'hidden';
    body.append(probe);
    lineHeight = probe.getBoundingClientRect().height;
    probe.remove();
    return lineHeight || 1;
  }

  render(overscan = OVERSCAN) {
    const height = LineList.lineHeight(this.body);
    this.body.style.height = `${this.count * height}px`;
    const first = Math.max(0, Math.floor(this.top / height) - overscan);
    const end = Math.min(this.count, Math.ceil((this.top + this.height) / height) + overscan);
    for (const [index, line] of this.shown) {
      if (index < first || index >= end) {
        line.remove();
        this.shown.delete(index);
      }
    }
    // The page holds the lines in their order: new ones go before the lowest line shown or
    // after the highest (the lines shown are one run), and a new list's lines take the spare
    // lines in the order in which they stand.
    const lowest = this.shown.size > 0 ? Math.min(...this.shown.keys()) : -Infinity;
    const before = document.createDocumentFragment();
    const after = document.createDocumentFragment();
    let spare = 0;
    let missing = -1;
    for (let index = first; index < end; index += 1) {
      if (this.shown.has(index)) continue;
      const runs = this.lines[index];
      if (runs === undefined) {
        if (missing < 0) missing = index;
        continue;
      }
      let line = this.spare[spare];
      if (line) {
        spare += 1;
        refill(line, runs);
      } else {
        line = lineElement(runs);
        (index < lowest ? before : after).append(line);
      }
      place(line, index, this.count, height);
      this.shown.set(index, line);
    }
    if (before.firstChild) this.shown.get(lowest).before(before);
    this.body.append(after);
    for (const line of this.spare.slice(spare)) line.remove();
    this.spare.length = 0;
    if (missing >= 0) this.fetch(missing, end - missing);
  }

  async fetch(first, count) {
    if (this.fetching) return;
    this.fetching = true;
    const generation = this.generation;
    let lines;
    try {
      lines = await this.fetchLines(first, count);
    } finally {
      if (generation === this.generation) this.fetching = false;
    }
    // Fewer lines than asked for: the list is no longer the session's, and a newer one is on
    // its way; asking again would get no more.
    if (generation !== this.generation || !lines || lines.length < Math.min(count, this.count - first))
      return;
    lines.forEach((runs, i) => {
      this.lines[first + i] = runs;
    });
    this.render();
  }
}
