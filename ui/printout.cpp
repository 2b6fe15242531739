// The print module: the printout, with Qt's print support, which nothing else of kr links.
#include "printout.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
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

namespace {

QString Reason(const char* text) { return QCoreApplication::translate("CSpellPanel", text); }

// Whether the platform's print dialog has anything to print to. Qt's own (Linux) always
// offers a PDF file; the system's (Windows, macOS) lists the installed printers only, and
// without one Qt gives the printer PDF output, which that dialog refuses without a word.
bool DialogCanPrint(const QPrinter& printer) {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
  return printer.outputFormat() == QPrinter::NativeFormat;
#else
  Q_UNUSED(printer);
  return true;
#endif
}

}  // namespace

extern "C" Q_DECL_EXPORT bool KrPrintSpellPage(const kr::SpellPrintTexts& texts,
                                               const QString& jobName, QWidget* parent,
                                               const PrintDialog* dialog, QString& reason) {
  // Device units are printer dots, so the page is laid out at the printer's own resolution.
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(jobName);
  bool accepted = false;
  if (dialog) {
    accepted = (*dialog)(printer, parent);
  } else if (!DialogCanPrint(printer)) {
    reason = Reason(QT_TRANSLATE_NOOP("CSpellPanel", "no printer is installed"));
    return false;
  } else {
    QPrintDialog platform(&printer, parent);
    accepted = platform.exec() == QDialog::Accepted;
  }
  if (!accepted) return true;

  QPainter painter;
  if (!painter.begin(&printer)) {
    reason = printer.outputFileName().isEmpty()
                 ? Reason(QT_TRANSLATE_NOOP("CSpellPanel", "the printer did not take the page"))
                 : Reason(QT_TRANSLATE_NOOP("CSpellPanel", "cannot write %1"))
                       .arg(QDir::toNativeSeparators(printer.outputFileName()));
    return false;
  }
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
  return true;
}

static_assert(std::is_same_v<decltype(&KrPrintSpellPage), PrintSpellPageFunction>);
