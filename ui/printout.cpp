// The print module: the printout, with Qt's print support, which nothing else of kr links.
#include "printout.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>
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

// The layout's coordinates count from the printable area. A printer's lies inside its
// unprintable margins; a PDF has none, so that its text would stand at the paper's edge.
void KeepInsideMargins(QPrinter& printer) {
  // 10 mm, in the whole points that a PDF's page is laid out in, rounded up.
  const qreal pdfMargin = std::ceil(10 * 72 / 25.4);
  QPageLayout layout = printer.pageLayout();
  layout.setUnits(QPageLayout::Point);
  const QMarginsF least = printer.outputFormat() == QPrinter::PdfFormat
                              ? QMarginsF(pdfMargin, pdfMargin, pdfMargin, pdfMargin)
                              : layout.minimumMargins();
  const QMarginsF margins = layout.margins();
  printer.setFullPage(false);
  printer.setPageMargins(
      QMarginsF(std::max(margins.left(), least.left()), std::max(margins.top(), least.top()),
                std::max(margins.right(), least.right()),
                std::max(margins.bottom(), least.bottom())),
      QPageLayout::Point);
}

}  // namespace

extern "C" Q_DECL_EXPORT bool KrPrintSpellPage(const kr::SpellPrintTexts& texts,
                                               const QString& jobName, QWidget* parent,
                                               const PrintDialog* dialog, QString& reason) {
  // Device units are printer dots, so the page is laid out at the printer's own resolution.
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(jobName);
  // The printout has one page.
  printer.setFromTo(1, 1);
  if (!dialog && !DialogCanPrint(printer)) {
    reason = Reason(QT_TRANSLATE_NOOP("CSpellPanel", "no printer is installed"));
    return false;
  }
  {
    QPrintDialog shown(&printer, parent);
    shown.setMinMax(1, 1);
    const bool accepted = dialog ? (*dialog)(shown) : shown.exec() == QDialog::Accepted;
    if (!accepted) return true;
  }
  // After the dialog, where the user may have chosen a file rather than a printer.
  KeepInsideMargins(printer);

  QPainter painter;
  if (!painter.begin(&printer)) {
    reason = printer.outputFileName().isEmpty()
                 ? Reason(QT_TRANSLATE_NOOP("CSpellPanel", "the printer did not take the page"))
                 : Reason(QT_TRANSLATE_NOOP("CSpellPanel", "cannot write %1"))
                       .arg(QDir::toNativeSeparators(printer.outputFileName()));
    return false;
  }
  // Right-column text covers what runs on from the left column, on the paper's white,
  // whatever the desktop's colours; the text in the style's own, not the application's
  // (perhaps dark) palette.
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(QColor(Qt::white));
  painter.setPen(parent->style()->standardPalette().buttonText().color());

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
