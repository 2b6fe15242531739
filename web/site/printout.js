// What the browser's Print gives, as the window's printout: each hand's name, its history and
// its spells in progress, the left hand in the left column and the right in the right; no
// finished spells, no status lines. It is put into the page just before printing
// (beforeprint) and taken out after (afterprint); on screen it is never shown.
import { runNodes } from './list.js';

// The most lines of a list printed: more than any duel has spells in progress, where a page's
// book could give a list of millions.
export const PRINT_LINES = 1000;

function lineElement(runs) {
  const line = document.createElement('div');
  line.className = 'print-line';
  line.replaceChildren(...runNodes(runs));
  return line;
}

// `hands`: [{name, history, lines (runs as the lists have them), more (lines not printed)}],
// the left hand first; `moreText(n)` says that n more lines are left out.
export function fillPrintout(root, hands, moreText) {
  root.replaceChildren(
    ...hands.map(({ name, history, lines, more }) => {
      const column = document.createElement('section');
      column.className = 'print-hand';
      const heading = document.createElement('h2');
      heading.textContent = name;
      const field = document.createElement('p');
      field.className = 'print-history';
      field.textContent = history;
      column.append(heading, field, ...lines.map(lineElement));
      if (more > 0) {
        const rest = document.createElement('p');
        rest.className = 'print-more';
        rest.textContent = moreText(more);
        column.append(rest);
      }
      return column;
    }),
  );
}

export function clearPrintout(root) {
  root.replaceChildren();
}
