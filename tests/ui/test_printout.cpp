/*
 * Checks spell printing on three levels: the placing of text in page coordinates, the print
 * command run through a real application window, and the PDF it writes, read back with the poppler
 * tools. The layout tests need no window; the others start one with StartApp, and cleanup destroys
 * it. The tests replace the panel's printDialog step to steer the output into a temporary folder.
 * The module path that PrintCommand adds stays for the whole process, so the test of the missing
 * module must run first, and tests that trigger the command directly rely on an earlier
 * PrintCommand.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>
#include <string>

#include "command_ids.h"
#include "dark_palette.h"
#include "kr/spell.h"
#include "main_frame.h"
#include "pixels.h"
#include "print_layout.h"
#include "spell_list.h"
#include "spell_panel.h"
#include "tool_app.h"
#include "translations.h"

namespace {

// The result is UTF-8, which Describe turns back with fromStdString, so text outside ASCII
// survives the round trip.
std::string Bytes(const QString& text) { return text.toStdString(); }

// "x,y:text" per placed line, in placing order.
QStringList Describe(const kr::PrintPage& page) {
  QStringList lines;
  // The text is filled in last, so a "%1" inside it could not be mistaken for a place marker.
  for (const kr::PrintedLine& line : page.lines)
    lines << QString("%1,%2:%3").arg(line.x).arg(line.y).arg(QString::fromStdString(line.text));
  return lines;
}

// Runs a command-line tool; null when it is not installed or fails.
std::optional<QString> Run(const QString& program, const QStringList& arguments) {
  // An absent tool is ruled out before the start, but callers get the same null for it as for a
  // failed run; tests that want to skip instead look for the tool themselves.
  if (QStandardPaths::findExecutable(program).isEmpty()) return std::nullopt;
  QProcess process;
  process.start(program, arguments);
  // waitForFinished is false when the program did not start or needs over 30 seconds; in the
  // latter case the QProcess destructor kills it. The exit code means something only after a
  // normal exit, so the status is tested before it.
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    return std::nullopt;
  // Only standard output is returned, which is why the callers pass "-" as pdftotext's output
  // file.
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration, so moving one changes what has
// already been loaded when it runs. A slot ending in _data supplies the rows for the test of the
// same name, and cleanup runs after each row.
class TestPrintout : public QObject {
  Q_OBJECT

 private slots:
  // First: no other test has loaded the print module yet.
  void printingWithoutItsModuleSaysWhy();
  void textBlock_data();
  void textBlock();
  void pageLayout_data();
  void pageLayout();

  void cleanup();
  void printsPanelToOnePdfPage();
  void headingsInTheUsersLanguage();
  void cancelledDialogPrintsNothing();
  void printingThatCannotStartSaysWhy_data();
  void printingThatCannotStartSaysWhy();
  void dialogOffersTheOnePage();
  void pdfTextInsideTheMargins();
  void paperColoursUnderDarkPalette();

 private:
  // A failed QVERIFY returns only from the function it stands in, so each caller must test
  // currentTestFailed() afterwards and leave before it touches the frame.
  void StartApp();
  // Print through the menu command into `path`; the dialog step answers `accept`.
  void PrintCommand(const QString& path, bool accept);
  // Valid only between a successful StartApp and cleanup, as it dereferences both the application
  // and its frame.
  CSpellPanel& Panel() { return *app->mainFrame->panel; }

  // Null in the layout tests, which never start the application.
  std::unique_ptr<CToolApp> app;
};

void TestPrintout::textBlock_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("lines");
  // The y at which a following block would begin: the start plus one line height for each placed
  // line, so two lines give 100 + 2 * 7 = 114.
  QTest::addColumn<int>("nextY");

  // From y 100 with lines 7 high.
  QTest::newRow("empty text places nothing") << "" << QStringList() << 100;
  // The break ends a line that is empty, so one line is placed and y moves on by 7; text with no
  // characters at all places none.
  QTest::newRow("CR LF alone is one empty line") << "\r\n" << QStringList{""} << 107;
  QTest::newRow("one line without a break") << "a" << QStringList{"a"} << 107;
  QTest::newRow("trailing CR LF adds no line") << "a\r\nb\r\n" << QStringList{"a", "b"} << 114;
  QTest::newRow("empty lines keep their height") << "\r\n\r\nb" << QStringList{"", "", "b"} << 121;
  // Only the pair CR LF separates lines; the single characters stay inside the one placed text.
  QTest::newRow("a lone CR or LF does not break") << "a\rb\nc" << QStringList{"a\rb\nc"} << 107;
}

void TestPrintout::textBlock() {
  QFETCH(QString, text);
  QFETCH(QStringList, lines);
  QFETCH(int, nextY);

  // Only the line height is set: placing a block does not depend on the page's width.
  kr::PrintPage page;
  page.lineHeight = 7;
  QCOMPARE(kr::PrintTextBlock(page, 30, 100, Bytes(text)), nextY);
  QStringList expected;
  // Each line keeps the block's x of 30 and stands 7 below the one before: 100, 107, 114.
  for (qsizetype i = 0; i < lines.size(); ++i)
    expected << QString("30,%1:%2").arg(100 + 7 * i).arg(lines[i]);
  QCOMPARE(Describe(page), expected);
}

void TestPrintout::pageLayout_data() {
  QTest::addColumn<int>("pageWidth");
  QTest::addColumn<int>("lineHeight");
  QTest::addColumn<QString>("leftHistory");
  QTest::addColumn<QString>("rightHistory");
  QTest::addColumn<QString>("leftList");
  QTest::addColumn<QString>("rightList");
  QTest::addColumn<QStringList>("page");

  // A caption stands 5 right of its column's start and 5 down; the right column starts at half the
  // width, so its x is 1000 / 2 + 5 = 505.
  QTest::newRow("empty texts: only the captions")
      << 1000 << 20 << ""
      << ""
      << ""
      << "" << QStringList{"5,5:Left Hand", "505,5:Right Hand"};
  // 999 / 2 truncates to 499, which puts the right column's text at 499 + 5 = 504.
  QTest::newRow("odd width halves with truncation")
      << 999 << 10 << "WFP"
      << "SD"
      << ""
      << "" << QStringList{"5,5:Left Hand", "5,15:WFP", "504,5:Right Hand", "504,15:SD"};
  // Each step down is one line height of 12: 5, 17, 29, 41, 53. The whole left column is placed
  // before the right one, and the expected list depends on that order.
  QTest::newRow("three spells, the trailing CR LF adds no line")
      << 800 << 12 << "BWF"
      << "B"
      << "2: WF P - Cause Light Wounds\r\n1: F FF - Paralysis\r\n1: F SSDD - Fireball\r\n"
      << ""
      << QStringList{"5,5:Left Hand",
                     "5,17:BWF",
                     "5,29:2: WF P - Cause Light Wounds",
                     "5,41:1: F FF - Paralysis",
                     "5,53:1: F SSDD - Fireball",
                     "405,5:Right Hand",
                     "405,17:B"};
  // An empty history takes up no line, so the left list moves up to y 15, while the right list
  // stands at 25 below its own history.
  QTest::newRow("empty history: the list right under the caption, columns independent")
      << 600 << 10 << ""
      << "WF"
      << "1: S D - Magic Missile"
      << "2: WF P - Cause Light Wounds\r\n"
      << QStringList{"5,5:Left Hand", "5,15:1: S D - Magic Missile", "305,5:Right Hand",
                     "305,15:WF", "305,25:2: WF P - Cause Light Wounds"};
  // The right column starts at 20 / 2 + 5 = 15, well inside the long left text, which is neither
  // wrapped nor cut.
  QTest::newRow("a line wider than its column is kept whole")
      << 20 << 10 << "WFPSDWFPSDWFPSDWFPSD"
      << ""
      << ""
      << "" << QStringList{"5,5:Left Hand", "5,15:WFPSDWFPSDWFPSDWFPSD", "15,5:Right Hand"};
}

void TestPrintout::pageLayout() {
  QFETCH(int, pageWidth);
  QFETCH(int, lineHeight);
  QFETCH(QString, leftHistory);
  QFETCH(QString, rightHistory);
  QFETCH(QString, leftList);
  QFETCH(QString, rightList);
  QFETCH(QStringList, page);

  // The captions come from the caller, so the layout itself knows nothing of translation;
  // headingsInTheUsersLanguage covers that side.
  const kr::SpellPrintTexts texts{.leftHistory = Bytes(leftHistory),
                                  .rightHistory = Bytes(rightHistory),
                                  .leftList = Bytes(leftList),
                                  .rightList = Bytes(rightList),
                                  .leftCaption = "Left Hand",
                                  .rightCaption = "Right Hand"};
  QCOMPARE(Describe(kr::LayoutSpellPage(pageWidth, lineHeight, texts)), page);
}

void TestPrintout::StartApp() {
  app = std::make_unique<CToolApp>();
  app->InitInstance();
  QVERIFY(app->mainFrame);
}

// Runs after failed and skipped tests too, so each test starts with a new window; with no
// application, the reset does nothing.
void TestPrintout::cleanup() { app.reset(); }

void TestPrintout::PrintCommand(const QString& path, bool accept) {
  // Adding a path that is already listed changes nothing, so repeated calls do no harm.
  QCoreApplication::addLibraryPath(QStringLiteral(KR_PRINT_MODULE_BUILD_DIR));
  // The path and the answer are captured by value because the panel keeps the function after this
  // call has returned.
  Panel().printDialog = [path, accept](QPrintDialog& dialog) {
    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer()->setOutputFileName(path);
    return accept;
  };
  app->mainFrame->Action(kr::cmd::ID_FILE_PRINT)->trigger();
}

// A program whose print module is missing says so when it is asked to print, prints nothing
// and goes on; once the module is where the program looks, it prints.
void TestPrintout::printingWithoutItsModuleSaysWhy() {
  StartApp();
  if (QTest::currentTestFailed()) return;
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString pdf = dir.filePath("spells.pdf");
  bool dialogShown = false;
  // This step would accept and write the PDF, so a dialog opened in spite of the missing module
  // would show up in the checks below. The captured references stay valid because PrintCommand
  // replaces the function before the locals end.
  Panel().printDialog = [&](QPrintDialog& dialog) {
    dialogShown = true;
    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer()->setOutputFileName(pdf);
    return true;
  };
  // Triggered directly, since PrintCommand would first make the module available.
  app->mainFrame->Action(kr::cmd::ID_FILE_PRINT)->trigger();
  QCOMPARE(app->mainFrame->messagePane->text(),
           QString("Cannot print: %1 is not installed").arg(KR_PRINT_MODULE_FILE));
  QVERIFY(!dialogShown);
  QVERIFY(!QFile::exists(pdf));

  // The same running program must now succeed: the earlier failure may not be remembered.
  PrintCommand(pdf, true);
  QVERIFY(QFile::exists(pdf));
}

void TestPrintout::printsPanelToOnePdfPage() {
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty() ||
      QStandardPaths::findExecutable("pdftotext").isEmpty())
    QSKIP("pdfinfo and pdftotext (poppler-utils) are needed");
  StartApp();
  if (QTest::currentTestFailed()) return;

  // A book of its own keeps the expected lists independent of the built-in spell books.
  kr::CSpellBook::Builder book("Custom (#77)");
  book.AddSpell("WFPP", "Alpha Ward");
  book.AddSpell("FPSS", "Gamma Gale");
  book.AddSpell("SDDW", "Beta Bolt");
  app->SelectSpellBook(std::make_unique<kr::CSpellBook>(book.Build()));
  // The number in a list line counts the gestures already made. After "WF", WFPP has two behind it
  // and reads "2: WF PP"; FPSS can only use the final F and reads "1: F PSS".
  Panel().leftHistoryEdit->setText("WF");
  Panel().rightHistoryEdit->setText("SD");
  // Without trimmed(), a line end after the last spell would give split an extra empty entry.
  const QStringList leftList = Panel().leftNextList->toPlainText().trimmed().split('\n');
  const QStringList rightList = Panel().rightNextList->toPlainText().trimmed().split('\n');
  QCOMPARE(leftList, QStringList({"2: WF PP - Alpha Ward", "1: F PSS - Gamma Gale"}));
  QCOMPARE(rightList, QStringList({"2: SD DW - Beta Bolt"}));

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString pdf = dir.filePath("spells.pdf");
  PrintCommand(pdf, true);
  QVERIFY(QFile::exists(pdf));

  const std::optional<QString> info = Run("pdfinfo", {pdf});
  QVERIFY(info);
  // The multiline option lets ^ and $ match at each line of the output, and the $ keeps a count
  // such as 12 from passing as 1.
  QVERIFY2(info->contains(QRegularExpression("^Pages:\\s+1$", QRegularExpression::MultilineOption)),
           qPrintable(*info));
  QVERIFY2(info->contains(QRegularExpression("^Title:\\s+kr - Spell Printout$",
                                             QRegularExpression::MultilineOption)),
           qPrintable(*info));

  // The -layout option keeps the columns side by side; the row checks below need both texts on one
  // line.
  const std::optional<QString> text = Run("pdftotext", {"-layout", pdf, "-"});
  QVERIFY(text);
  const QStringList lines = text->split('\n');
  // Row by row, the left column's text stands on the same line before the right column's.
  const QList<QPair<QString, QString>> rows = {
      {"Left Hand", "Right Hand"}, {"WF", "SD"}, {leftList[0], rightList[0]}};
  // The search for each row starts below the row found before, so the order from top to bottom is
  // checked as well.
  qsizetype from = 0;
  for (const auto& [left, right] : rows) {
    qsizetype row = from;
    while (row < lines.size() && !lines[row].contains(left)) ++row;
    // Must come before lines[row] is read, as row equals lines.size() when nothing was found.
    QVERIFY2(row < lines.size(), qPrintable(left + " missing in:\n" + *text));
    const qsizetype leftAt = lines[row].indexOf(left);
    // The search starts past the end of the left text; a missing right text gives -1, which is
    // never greater than leftAt.
    QVERIFY2(lines[row].indexOf(right, leftAt + left.size()) > leftAt,
             qPrintable(right + " not after " + left + " in: " + lines[row]));
    from = row + 1;
  }
  // The left list's second spell has a line of its own below the first.
  QVERIFY2(lines.indexOf(QRegularExpression("^\\s*" + QRegularExpression::escape(leftList[1]) +
                                            "\\s*$")) >= from,
           qPrintable(*text));

  // Neither view toggle changes the page.
  app->mainFrame->Action(kr::cmd::ID_VIEW_FINISHED)->trigger();
  app->mainFrame->Action(kr::cmd::ID_VIEW_GESTURECOUNT)->trigger();
  const QString again = dir.filePath("again.pdf");
  PrintCommand(again, true);
  // If the tool fails here, Run gives null, which differs from the text held above, so the
  // comparison fails too.
  QCOMPARE(Run("pdftotext", {"-layout", again, "-"}), text);
}

// The hands' headings and the print job's name are translated with the window.
void TestPrintout::headingsInTheUsersLanguage() {
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty() ||
      QStandardPaths::findExecutable("pdftotext").isEmpty())
    QSKIP("pdfinfo and pdftotext (poppler-utils) are needed");
  // Made before StartApp, so the translation is in place when the window and its texts are
  // created.
  const CTranslations german({"de"}, {QStringLiteral(KR_TRANSLATIONS_BUILD_DIR)});
  // Without this check, a translation that was not found would only show later as wrong headings.
  QCOMPARE(german.language(), QString("de"));
  StartApp();
  if (QTest::currentTestFailed()) return;
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString pdf = dir.filePath("german.pdf");
  PrintCommand(pdf, true);

  const std::optional<QString> info = Run("pdfinfo", {pdf});
  QVERIFY(info);
  QVERIFY2(info->contains(QRegularExpression("^Title:\\s+kr - Ausdruck der Zauber$",
                                             QRegularExpression::MultilineOption)),
           qPrintable(*info));
  const std::optional<QString> text = Run("pdftotext", {"-layout", pdf, "-"});
  QVERIFY(text);
  QVERIFY2(text->contains(QRegularExpression("^\\s*Linke Hand\\s+Rechte Hand\\s*$",
                                             QRegularExpression::MultilineOption)),
           qPrintable(*text));
}

void TestPrintout::cancelledDialogPrintsNothing() {
  StartApp();
  if (QTest::currentTestFailed()) return;
  QTemporaryDir dir;
  const QString pdf = dir.filePath("cancelled.pdf");
  PrintCommand(pdf, false);
  QVERIFY(!QFile::exists(pdf));
  // Cancelling is no error, so the pane keeps its usual text and gets no "Cannot print" notice.
  QCOMPARE(app->mainFrame->messagePane->text(), QString("Ready"));
}

void TestPrintout::printingThatCannotStartSaysWhy_data() {
  QTest::addColumn<bool>("dialog");  // the test's dialog step, or the platform's
  QTest::newRow("a PDF file that cannot be written") << true;
  QTest::newRow("no printer for the system's dialog") << false;
}

// Printing that cannot begin changes nothing and says why in the message pane; no message
// box appears.
void TestPrintout::printingThatCannotStartSaysWhy() {
  QFETCH(bool, dialog);
  if (!dialog) {
#ifndef Q_OS_WIN
    QSKIP("Qt's own print dialog offers a PDF file where no printer is installed");
#else
    // Here the outcome depends on the machine: with a printer installed, the system's dialog could
    // really open and wait for an answer.
    if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("a printer is installed");
#endif
  }
  StartApp();
  if (QTest::currentTestFailed()) return;
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // The missing parent folder makes the file impossible to create, although the temporary folder
  // itself is writable.
  const QString pdf = dir.filePath("no such folder/spells.pdf");
  QString notice = "Cannot print: no printer is installed";
  if (dialog) {
    PrintCommand(pdf, true);
    notice = "Cannot print: cannot write " + QDir::toNativeSeparators(pdf);
  } else {
    // printDialog is left as the panel set it, so the program's own dialog step is the one under
    // test.
    app->mainFrame->Action(kr::cmd::ID_FILE_PRINT)->trigger();
  }
  QCOMPARE(app->mainFrame->messagePane->text(), notice);
  QVERIFY(!QFile::exists(pdf));
  // topLevelWidgets also lists hidden windows, so only a visible one other than the frame counts
  // as a message box.
  for (QWidget* window : QApplication::topLevelWidgets())
    QVERIFY(!window->isVisible() || window == app->mainFrame);
}

// The dialog offers the printout's one page, and only that: pages 1 to 1.
void TestPrintout::dialogOffersTheOnePage() {
  StartApp();
  if (QTest::currentTestFailed()) return;
  // Stays empty if the dialog step is never reached, which the QVERIFY below tells apart from a
  // wrong range.
  std::optional<QList<int>> range;
  Panel().printDialog = [&range](QPrintDialog& dialog) {
    range = QList<int>{dialog.minPage(),
                       dialog.maxPage(),
                       dialog.fromPage(),
                       dialog.toPage(),
                       dialog.printer()->fromPage(),
                       dialog.printer()->toPage()};
    // Declining ends the command after the range has been read, so no output file is needed.
    return false;
  };
  app->mainFrame->Action(kr::cmd::ID_FILE_PRINT)->trigger();
  QVERIFY(range);
  QCOMPARE(*range, QList<int>({1, 1, 1, 1, 1, 1}));
}

// A word of a PDF as pdftotext places it, in points from the paper's top left corner.
struct PdfWord {
  QString text;
  QRectF box;
};

// The paper's size and the words on its first page; nothing when pdftotext fails.
std::optional<std::pair<QSizeF, QList<PdfWord>>> PdfWords(const QString& pdf) {
  // With -bbox, pdftotext writes markup that holds the page's size and a box for each word, which
  // the two expressions below pick apart.
  const std::optional<QString> html = Run("pdftotext", {"-bbox", pdf, "-"});
  if (!html) return std::nullopt;
  const QRegularExpressionMatch page =
      QRegularExpression(R"re(<page width="([\d.]+)" height="([\d.]+)">)re").match(*html);
  if (!page.hasMatch()) return std::nullopt;
  QList<PdfWord> words;
  const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  // The captured text is taken as it stands in the markup, so a character such as & would appear
  // in its escaped form.
  for (const QRegularExpressionMatch& match : word.globalMatch(*html)) {
    const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
    const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
    words << PdfWord{match.captured(5), QRectF(topLeft, bottomRight)};
  }
  return std::pair(QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble()), words);
}

// Printed to a PDF, which has no unprintable margins, the text keeps 10 mm from every edge
// of the paper; the columns' coordinates count from the margins' corner, and the right
// column starts halfway across the width between them.
void TestPrintout::pdfTextInsideTheMargins() {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty())
    QSKIP("pdftotext (poppler-utils) is needed");
  StartApp();
  if (QTest::currentTestFailed()) return;
  Panel().leftHistoryEdit->setText("WFP");
  Panel().rightHistoryEdit->setText("SD");
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString pdf = dir.filePath("margins.pdf");
  // Fixes the paper at A4, since the default size can vary with the system and the expected
  // numbers below are those of A4.
  Panel().printDialog = [pdf](QPrintDialog& dialog) {
    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer()->setOutputFileName(pdf);
    dialog.printer()->setPageSize(QPageSize(QPageSize::A4));
    return true;
  };
  app->mainFrame->Action(kr::cmd::ID_FILE_PRINT)->trigger();

  const auto words = PdfWords(pdf);
  QVERIFY(words);
  const auto& [paper, placed] = *words;
  // 210 mm * 72 / 25.4 is about 595.28 and 297 mm about 841.89, hence the rounding.
  QCOMPARE(qRound(paper.width()), 595);  // A4, in points
  QCOMPARE(qRound(paper.height()), 842);
  constexpr qreal kMargin = 10 * 72 / 25.4;  // 10 mm in points
  // QRectF takes a width and a height, so both margins come off each: about 595.3 - 2 * 28.35 =
  // 538.6 wide.
  const QRectF inside(kMargin, kMargin, paper.width() - 2 * kMargin, paper.height() - 2 * kMargin);
  // The captions alone make four words, "Left Hand" and "Right Hand"; more than four shows that
  // the histories were printed too, and that the loop below has something to check.
  QVERIFY(placed.size() > 4);
  for (const PdfWord& word : placed)
    QVERIFY2(inside.contains(word.box), qPrintable(QString("'%1' at (%2, %3, %4, %5)")
                                                       .arg(word.text)
                                                       .arg(word.box.left())
                                                       .arg(word.box.top())
                                                       .arg(word.box.right())
                                                       .arg(word.box.bottom())));
  // Each caption within a millimetre or two of where its column begins.
  const auto first = [&placed](const QString& text) {
    for (const PdfWord& word : placed)
      if (word.text == text) return word.box;
    // A null rectangle stands for a word that is not on the page; it is checked before the
    // positions are compared.
    return QRectF();
  };
  constexpr qreal kNear = 2 * 72 / 25.4;
  const QRectF left = first("Left");
  const QRectF right = first("Right");
  QVERIFY(!left.isNull() && !right.isNull());
  QVERIFY2(left.left() < kMargin + kNear && left.top() < kMargin + kNear,
           qPrintable(QString("Left at (%1, %2)").arg(left.left()).arg(left.top())));
  // With equal margins this is the middle of the paper, about 28.35 + 269.3 = 297.6 points.
  const qreal half = kMargin + inside.width() / 2;
  QVERIFY2(right.left() >= half && right.left() < half + kNear,
           qPrintable(QString("Right at %1, the half at %2").arg(right.left()).arg(half)));
  QCOMPARE(right.top(), left.top());
}

// The page rendered as an image at 150 dots per inch, where the text's strokes are solid;
// null when pdftoppm is missing or fails.
QImage RenderPage(const QString& pdf) {
  // With -singlefile, pdftoppm adds only ".png" to this base and no page number, so the image's
  // name is known beforehand.
  const QString base = pdf + "-page";
  if (!Run("pdftoppm", {"-r", "150", "-png", "-singlefile", pdf, base})) return QImage();
  return QImage(base + ".png");
}

// The colour that covers the most pixels that are not white: with an opaque background
// behind each line, that of the bands; on white, the text's own.
QRgb MostCommonNonWhite(const QImage& page) {
  std::map<QRgb, int> counts;
  // The alpha bits are set on each pixel before the comparison, so white is recognised whatever
  // alpha the image gives.
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (const QRgb pixel = page.pixel(x, y) | 0xff000000u; pixel != 0xffffffffu) ++counts[pixel];
  // White is also the result for a page with nothing on it, which then fails the comparison with
  // the text colour.
  QRgb most = 0xffffffffu;
  int mostCount = 0;
  // The map runs in ascending order of colour value and only a greater count replaces the leader,
  // so a tie goes to the lower value.
  for (const auto& [colour, count] : counts)
    if (count > mostCount) std::tie(most, mostCount) = std::tie(colour, count);
  return most;
}

// Under a dark desktop the page is the same as under a light one: dark text on the paper's
// white, with no band of the window's grey behind the lines.
void TestPrintout::paperColoursUnderDarkPalette() {
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
    QSKIP("pdftoppm (poppler-utils) is needed");
  StartApp();
  if (QTest::currentTestFailed()) return;
  Panel().leftHistoryEdit->setText("WFPSDW");
  Panel().rightHistoryEdit->setText("SDDPWF");
  QTemporaryDir dir;
  QVERIFY(dir.isValid());

  // The palette belongs to the whole application, so it is kept here to be put back after the dark
  // printout.
  const QPalette light = QApplication::palette();
  PrintCommand(dir.filePath("light.pdf"), true);
  QApplication::setPalette(DarkPalette());
  PrintCommand(dir.filePath("dark.pdf"), true);
  // Restored before the first check that could leave the function early, so a failure does not
  // pass the dark palette on to code that runs later.
  QApplication::setPalette(light);

  const QImage lightPage = RenderPage(dir.filePath("light.pdf"));
  const QImage darkPage = RenderPage(dir.filePath("dark.pdf"));
  QVERIFY(!lightPage.isNull() && !darkPage.isNull());
  // The style's standard palette serves as the reference because it does not follow the palette
  // set on the application.
  const QPalette paper = Panel().style()->standardPalette();
  const QRgb most = MostCommonNonWhite(darkPage);
  // Bands behind the lines would cover far more pixels than the strokes and so become the most
  // common colour.
  QVERIFY2(ColoursNear(QColor(most), paper.color(QPalette::ButtonText), 40),
           qPrintable(QString("the most common colour is #%1").arg(most, 8, 16, QChar('0'))));
  // Asks for a fair number of pixels in the text colour, so that a few stray ones do not pass for
  // printed text.
  QVERIFY(PixelsNear(darkPage, paper.color(QPalette::ButtonText), 40) > 20);
  // The strictest check comes last: the two pages must agree in every pixel, while the ones before
  // it say more about what went wrong.
  QCOMPARE(darkPage, lightPage);
}

// Supplies main() with a QApplication, which the widgets need. As the class with Q_OBJECT is
// defined in a .cpp file, its moc output has to be included after it.
QTEST_MAIN(TestPrintout)
#include "test_printout.moc"
