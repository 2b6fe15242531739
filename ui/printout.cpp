// The print module: the printout, with Qt's print support, which nothing else of kr links.
#include "printout.h"

#include <QDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>
#include <QStyle>
#include <QWidget>
#include <type_traits>

#include "utf8.h"

extern "C" Q_DECL_EXPORT void KrPrintSpellPage(const kr::SpellPrintTexts& texts,
                                               const QString& jobName, QWidget* parent,
                                               const PrintDialog* dialog) {
  // Device units are printer dots, so the page is laid out at the printer's own resolution.
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(jobName);
  bool accepted = false;
  if (dialog) {
    accepted = (*dialog)(printer, parent);
  } else {
    QPrintDialog platform(&printer, parent);
    accepted = platform.exec() == QDialog::Accepted;
  }
  if (!accepted) return;

  QPainter painter;
  if (!painter.begin(&printer)) return;
  // Paper is white whatever the desktop's colours: the style's own light colours, not the
  // application's (perhaps dark) palette.
  const QPalette palette = parent->style()->standardPalette();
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

static_assert(std::is_same_v<decltype(&KrPrintSpellPage), PrintSpellPageFunction>);
