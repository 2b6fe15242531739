// The other wizards of the last battle page that brought histories, below the panel: each
// one's name, both hands' histories (the page's, read-only) and their lists, drawn as the
// panel's are. Their analyses are asked of the session that holds the book, and shown here as
// each comes.
import { LineList } from './list.js';

const HANDS = ['left', 'right'];
// A wizard's lists, in kr_analyze's order: [hand, kind].
const LISTS = [['left', 'Finished'], ['right', 'Finished'], ['left', 'Next'], ['right', 'Next']];

export class OtherWizards {
  constructor(root, texts) {
    this.root = root;
    this.texts = texts;
    this.body = root.querySelector('.wizards');
    this.wizards = [];
  }

  // The wizards of a page, [{name, left, right}], their lists empty until their analyses
  // come; `finished`: whether the finished spells are shown.
  show(wizards, finished) {
    for (const { lists } of this.wizards) for (const { list } of lists) list.close();
    this.wizards = wizards.map((wizard, index) => this.section(wizard, index));
    this.body.replaceChildren(...this.wizards.map(({ element }) => element));
    this.applyView(finished);
    this.root.hidden = wizards.length === 0;
    document.body.classList.toggle('with-others', wizards.length > 0);
  }

  // As the panel: the finished lists shown or not, and the captions with them.
  applyView(finished) {
    for (const { lists } of this.wizards)
      lists.forEach(({ spells, caption }, i) => {
        if (i < 2) spells.hidden = !finished;
        else caption.hidden = !finished;
      });
  }

  // How many first lines wizard `index`'s lists show: [finished, next].
  linesWanted(index) {
    const { lists } = this.wizards[index];
    const wanted = (i) => Math.max(lists[i].list.linesWanted(), lists[i + 1].list.linesWanted());
    return [wanted(0), wanted(2)];
  }

  // Wizard `index`'s lists, as models of LineList; the finished ones keep their last content
  // while they are hidden.
  showLists(index, models, finished) {
    this.wizards[index].lists.forEach(({ list }, i) => {
      if (finished || i >= 2) list.show(models[i]);
    });
  }

  section({ name, left, right }, index) {
    const texts = this.texts;
    const id = `wizard${index + 1}`;
    const element = document.createElement('section');
    element.className = 'wizard';
    element.setAttribute('aria-labelledby', `${id}-name`);
    const heading = document.createElement('h3');
    heading.className = 'wizard-name';
    heading.id = `${id}-name`;
    heading.textContent = name !== '' ? name : texts.get('unnamedWizard');
    const hands = document.createElement('div');
    hands.className = 'hands';
    const histories = { left, right };
    for (const hand of HANDS) {
      const label = document.createElement('label');
      label.className = `status status-${hand}`;
      label.htmlFor = `${id}-${hand}`;
      label.textContent = texts.get(`${hand}Hand`);
      const field = document.createElement('input');
      field.className = `history history-${hand}`;
      field.id = `${id}-${hand}`;
      field.readOnly = true;
      field.value = histories[hand];
      field.autocomplete = 'off';
      field.spellcheck = false;
      field.setAttribute('aria-label', texts.get(`${hand}History`));
      hands.append(label, field);
    }
    const lists = LISTS.map(([hand, kind]) => {
      const spells = document.createElement('section');
      spells.className = `spells ${kind.toLowerCase()}-${hand}`;
      const caption = document.createElement('h4');
      caption.textContent = texts.get(kind === 'Finished' ? 'finishedSpells' : 'nextSpells');
      const list = document.createElement('div');
      list.className = 'list';
      list.setAttribute('role', 'list');
      list.tabIndex = 0;
      list.setAttribute('aria-label', texts.get(`${hand}${kind}`));
      spells.append(caption, list);
      hands.append(spells);
      return { spells, caption, list: new LineList(list) };
    });
    element.append(heading, hands);
    return { element, lists };
  }
}
