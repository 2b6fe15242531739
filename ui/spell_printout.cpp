#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <string>

#include "hand_texts.h"
#include "print_layout.h"
#include "spell_list.h"
#include "spell_panel.h"
#include "utf8.h"

namespace {

std::string HistoryText(const QLineEdit* field) { return field ? ToUtf8(field->text()) : ""; }

// A list gives its lines back separated by "\r\n", the way the page layout splits them.
std::string ListText(const CSpellList* list) {
  if (!list) return "";
  QString text = list->toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return ToUtf8(text);
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

void CSpellPanel::PrintSpells() {
  kr::SpellPrintTexts texts;
  texts.leftHistory = HistoryText(leftHistoryEdit);
  texts.rightHistory = HistoryText(rightHistoryEdit);
  texts.leftList = ListText(leftNextList);
  texts.rightList = ListText(rightNextList);
  texts.leftCaption = ToUtf8(HandName(Hand::Left));
  texts.rightCaption = ToUtf8(HandName(Hand::Right));

  // Device units are printer dots, so the page is laid out at the printer's own resolution.
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(tr("kr - Spell Printout"));
  const bool accepted = printDialog ? printDialog(printer, this) : RunPrintDialog(printer, this);
  if (!accepted) return;

  QPainter painter;
  if (!painter.begin(&printer)) return;
  // Paper is white whatever the desktop's colours: the style's own light colours, not the
  // application's (perhaps dark) palette.
  const QPalette palette = style()->standardPalette();
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(palette.button());
  painter.setPen(palette.buttonText().color());

  const QFontMetrics metrics = painter.fontMetrics();
  const kr::PrintPage page =
      kr::LayoutSpellPage(printer.width(), metrics.height() + metrics.leading(), texts);
  // drawText places the baseline; the layout gives each line's top.
  for (const kr::PrintedLine& line : page.lines) {
    if (line.text.empty()) continue;
    painter.drawText(line.x, line.y + metrics.ascent(), FromUtf8(line.text));
  }
  painter.end();
}
