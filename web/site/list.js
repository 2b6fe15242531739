// A scrolling list of styled lines that puts only the lines in view (and a few around them)
// into the page, so that a list of any length costs the same to show. A line is an array of
// runs [text, style], style 0 plain, 1 made (bold), 2 guessed (bold, the guess colour).

const OVERSCAN = 24;
const STYLE_CLASSES = ['', 'made', 'guess'];

function lineElement(runs) {
  const line = document.createElement('div');
  line.className = 'line';
  line.setAttribute('role', 'listitem');
  for (const [text, style] of runs) {
    if (style === 0) {
      line.append(text);
    } else {
      const run = document.createElement('b');
      run.className = STYLE_CLASSES[style];
      run.textContent = text;
      line.append(run);
    }
  }
  return line;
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
    new ResizeObserver(([entry]) => {
      this.height = entry.contentRect.height;
      this.schedule();
    }).observe(element);
  }

  // A new list, {count, widestLine, lines (the first ones), fetch}, scrolled to its start;
  // `fetch(first, count)` gives a promise of the lines from `first` on (null: none any more).
  show(model) {
    this.generation += 1;
    this.fetchLines = model.fetch;
    this.count = model.count;
    this.lines = model.lines.slice();
    this.fetching = false;
    for (const line of this.shown.values()) line.remove();
    this.shown.clear();
    const widest = model.count > 0 ? lineElement(model.widestLine).childNodes : [];
    this.sizer.replaceChildren(...widest);
    if (this.top !== 0) {
      this.element.scrollTop = 0;
      this.element.scrollLeft = 0;
      this.top = 0;
    }
    this.render();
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

  render() {
    const height = LineList.lineHeight(this.body);
    this.body.style.height = `${this.count * height}px`;
    const first = Math.max(0, Math.floor(this.top / height) - OVERSCAN);
    const end = Math.min(this.count, Math.ceil((this.top + this.height) / height) + OVERSCAN);
    for (const [index, line] of this.shown) {
      if (index < first || index >= end) {
        line.remove();
        this.shown.delete(index);
      }
    }
    let missing = -1;
    const added = document.createDocumentFragment();
    for (let index = first; index < end; index += 1) {
      if (this.shown.has(index)) continue;
      const runs = this.lines[index];
      if (runs === undefined) {
        if (missing < 0) missing = index;
        continue;
      }
      const line = lineElement(runs);
      line.style.top = `${index * height}px`;
      line.setAttribute('aria-posinset', index + 1);
      line.setAttribute('aria-setsize', this.count);
      this.shown.set(index, line);
      added.append(line);
    }
    this.body.append(added);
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
    if (generation !== this.generation || !lines) return;
    lines.forEach((runs, i) => {
      this.lines[first + i] = runs;
    });
    this.render();
  }
}
