#include "spell_book_dlg.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "book_caption.h"
#include "dialog_units.h"
#include "ui_spellbook.h"
#include "utf8.h"

namespace {

// One line per spell in book order, with no line break after the last.
std::string SpellLines(const kr::CSpellBook& book) {
  const kr::CSpellBook::Spells spells = book.spells();
  std::string text;
  for (std::size_t i = 0; i < spells.size(); ++i) {
    if (i > 0) text += '\n';
    text.append(spells[i].text());
  }
  return text;
}

}  // namespace

CSpellBookDlg::CSpellBookDlg(const kr::CSpellBook& book, QWidget* parent) : QDialog(parent) {
  Ui::CSpellBookDlg ui;
  ui.setupUi(this);

  // The box's proportions in dialog units: the list at 7,7 and OK below it at the right, 7
  // units from the edges.
  const CDialogUnits units(font());
  ui.spellBookLayout->setContentsMargins(units.Margins(7, 7, 7, 7));
  ui.spellBookLayout->setVerticalSpacing(units.Y(3));
  ui.spellText->setFixedSize(units.Size(149, 216));
  ui.okButton->setMinimumSize(units.Size(50, 14));

  setWindowTitle(BookCaption(book.name()));
  ui.spellText->setPlainText(FromUtf8(SpellLines(book)));
  ui.okButton->setFocus();
}
