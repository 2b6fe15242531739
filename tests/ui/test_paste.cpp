#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>
#include <string>

#include "kr/builtin_books.h"
#include "kr/command_ids.h"
#include "kr/gestures.h"
#include "kr/matching.h"
#include "kr/page_reader.h"
#include "main_frame.h"
#include "spell_list.h"
#include "spell_panel.h"
#include "tool_app.h"
#include "ui_test_support.h"

namespace {

// The game's page for duel 812: nine lines, the third empty, the sixth with two spaces after
// "WFP".
QString Duel812Page(const QString& lineEnd) {
  const QStringList lines = {
      "Duel 812, turn 7",   "Spellbook for Game 812:", "",
      "cDPW: Dispel Magic", "SD Magic Missile",        "WFP  Cause Light Wounds",
      "Gestures",           "Left: W F P S D",         "Right: - > P ? P"};
  return lines.join(lineEnd) + lineEnd;
}

// What the panel shows, in one comparable value.
struct PanelState {
  QString title;
  QString left;
  QString right;
  QString leftList;
  QString rightList;
  const kr::CSpellBook* book;

  bool operator==(const PanelState&) const = default;
};

}  // namespace

class TestPaste : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void pastePage_data();
  void pastePage();
  void textlessClipboardChangesNothing_data();
  void textlessClipboardChangesNothing();
  void pageWithoutMarkerKeepsBook();
  void markerWithoutSpellsEmptiesLists();
  void bookIsSelectedBeforeHistories();
  void secondPasteReplacesFirstBook();
  void longHistoryKeepsItsEnd_data();
  void longHistoryKeepsItsEnd();
  void followClipboardImportsEachNewPage();
  void drop_data();
  void drop();
  void dropNoticeLastsUntilThePrompt();
  void pageFileAsOnTheCommandLine();

 private:
  CSpellPanel& Panel() { return *app->mainFrame->panel; }
  PanelState State();
  void SetHistories(const QString& left, const QString& right);
  // Ctrl+V (or another key) in a focused history field, as the user presses it.
  void PressInField(QLineEdit* field, Qt::Key key, Qt::KeyboardModifiers modifiers);
  bool OnlyTheFrameIsShown() const;
  // Drags `data` onto the window at `position` (in the frame's coordinates) and drops it, as
  // the window system hands a drop over; true when the window took the drop.
  bool Drop(QMimeData* data, const QPoint& position);

  std::unique_ptr<CToolApp> app;
};

void TestPaste::init() {
  app = std::make_unique<CToolApp>();
  QVERIFY(app->InitInstance());
  QVERIFY(app->mainFrame);
  app->mainFrame->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(app->mainFrame));
  QGuiApplication::clipboard()->clear();
}

void TestPaste::cleanup() { app.reset(); }

PanelState TestPaste::State() {
  CSpellPanel& panel = Panel();
  return {app->mainFrame->windowTitle(),      panel.leftHistoryEdit->text(),
          panel.rightHistoryEdit->text(),     panel.leftNextList->toPlainText(),
          panel.rightNextList->toPlainText(), app->currentSpellBook.get()};
}

void TestPaste::SetHistories(const QString& left, const QString& right) {
  Panel().leftHistoryEdit->setText(left);
  Panel().rightHistoryEdit->setText(right);
}

void TestPaste::PressInField(QLineEdit* field, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  field->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), field);
  QTest::keyClick(field, key, modifiers);
}

bool TestPaste::Drop(QMimeData* data, const QPoint& position) {
  // The window finds the widget under the point that takes drops, as for a real drag.
  QWindow* window = app->mainFrame->windowHandle();
  const QPoint at = app->mainFrame->mapTo(app->mainFrame->window(), position);
  QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &enter);
  if (!enter.isAccepted()) {
    delete data;
    return false;
  }
  QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &drop);
  delete data;
  return drop.isAccepted();
}

bool TestPaste::OnlyTheFrameIsShown() const {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget != app->mainFrame) return false;
  return true;
}

void TestPaste::pastePage_data() {
  QTest::addColumn<QString>("page");
  QTest::addColumn<bool>("inLeftField");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("left");
  QTest::addColumn<QString>("right");
  QTest::addColumn<QString>("leftList");
  QTest::addColumn<QString>("rightList");

  const int ctrl = Qt::ControlModifier;
  const int shift = Qt::ShiftModifier;
  QTest::newRow("duel 812, CR LF, Ctrl+V in the left field")
      << Duel812Page("\r\n") << true << int(Qt::Key_V) << ctrl << "WFPSD"
      << "->P?P"
      << ""
      << "";
  QTest::newRow("duel 812, bare LF, Ctrl+V in the right field")
      << Duel812Page("\n") << false << int(Qt::Key_V) << ctrl << "WFPSD"
      << "->P?P"
      << ""
      << "";
  QTest::newRow("duel 812, CR LF, Shift+Insert")
      << Duel812Page("\r\n") << true << int(Qt::Key_Insert) << shift << "WFPSD"
      << "->P?P"
      << ""
      << "";
  // Histories that the pasted book's spells have begun.
  QString begun = Duel812Page("\n");
  begun.replace("W F P S D", "S W F").replace("- > P ? P", "P W");
  QTest::newRow("lists of the pasted book") << begun << true << int(Qt::Key_V) << ctrl << "SWF"
                                            << "PW"
                                            << "2: WF P - Cause Light Wounds"
                                            << "1: W FP - Cause Light Wounds";
  // The clipboard text ends at its first NUL; the right-hand key behind it is not seen.
  QString cut = Duel812Page("\r\n");
  cut.insert(cut.indexOf("Right: "), QChar(0));
  QTest::newRow("text after a NUL is ignored") << cut << true << int(Qt::Key_V) << ctrl << "WFPSD"
                                               << "S"
                                               << ""
                                               << "1: S D - Magic Missile";
}

void TestPaste::pastePage() {
  QFETCH(QString, page);
  QFETCH(bool, inLeftField);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, left);
  QFETCH(QString, right);
  QFETCH(QString, leftList);
  QFETCH(QString, rightList);

  // Histories that KR Standard has many spells in progress for, so the lists must change.
  SetHistories("WF", "S");
  QVERIFY(!Panel().leftNextList->toPlainText().trimmed().isEmpty());
  QVERIFY(!Panel().rightNextList->toPlainText().trimmed().isEmpty());

  QGuiApplication::clipboard()->setText(page);
  PressInField(inLeftField ? Panel().leftHistoryEdit : Panel().rightHistoryEdit, Qt::Key(key),
               Qt::KeyboardModifiers(modifiers));

  QCOMPARE(app->mainFrame->windowTitle(), QString("kr - Custom (#812) spell book"));
  QVERIFY(app->currentSpellBook);
  QCOMPARE(app->currentSpellBook->count(), std::size_t{3});
  for (const kr::BuiltInBookInfo& book : kr::kBuiltInBooks)
    QVERIFY2(!app->mainFrame->Action(BookCommand(book.kind))->isChecked(), book.name.data());
  QCOMPARE(Panel().leftHistoryEdit->text(), left);
  QCOMPARE(Panel().rightHistoryEdit->text(), right);
  QCOMPARE(Panel().leftNextList->toPlainText().trimmed(), leftList);
  QCOMPARE(Panel().rightNextList->toPlainText().trimmed(), rightList);
  QVERIFY(OnlyTheFrameIsShown());
}

void TestPaste::textlessClipboardChangesNothing_data() {
  QTest::addColumn<bool>("image");
  QTest::addColumn<QString>("text");
  QTest::newRow("an image only") << true << "";
  QTest::newRow("empty text") << false << "";
  QTest::newRow("text with neither marker nor keys") << false << "Duel 812, turn 7\r\nGestures\r\n";
}

void TestPaste::textlessClipboardChangesNothing() {
  QFETCH(bool, image);
  QFETCH(QString, text);

  SetHistories("WF", "S");
  if (image) {
    auto* mime = new QMimeData;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    mime->setImageData(picture);
    QGuiApplication::clipboard()->setMimeData(mime);
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasText());
  } else {
    QGuiApplication::clipboard()->setText(text);
  }
  const PanelState before = State();

  PressInField(Panel().leftHistoryEdit, Qt::Key_V, Qt::ControlModifier);

  QVERIFY(State() == before);
  QCOMPARE(State().left, QString("WF"));
  QVERIFY(OnlyTheFrameIsShown());
}

void TestPaste::pageWithoutMarkerKeepsBook() {
  const kr::CSpellBook* standard = app->currentSpellBook.get();
  SetHistories("WF", "S");
  const QString standardLeftList = Panel().leftNextList->toPlainText();
  const QString standardRightList = Panel().rightNextList->toPlainText();
  SetHistories("B", "B");

  QGuiApplication::clipboard()->setText("Turn 3\r\nLH:W F\r\nRH: S\r\n");
  PressInField(Panel().rightHistoryEdit, Qt::Key_V, Qt::ControlModifier);

  QCOMPARE(app->currentSpellBook.get(), standard);
  QCOMPARE(app->mainFrame->windowTitle(), QString("kr - KR Standard spell book"));
  QVERIFY(app->mainFrame->Action(kr::cmd::ID_BOOK_STANDARD)->isChecked());
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("WF"));
  QCOMPARE(Panel().rightHistoryEdit->text(), QString("S"));
  QCOMPARE(Panel().leftNextList->toPlainText(), standardLeftList);
  QCOMPARE(Panel().rightNextList->toPlainText(), standardRightList);
}

void TestPaste::markerWithoutSpellsEmptiesLists() {
  SetHistories("WF", "S");
  QGuiApplication::clipboard()->setText("Spellbook for Game 9:\r\nGestures\r\n");
  PressInField(Panel().leftHistoryEdit, Qt::Key_V, Qt::ControlModifier);

  QCOMPARE(app->mainFrame->windowTitle(), QString("kr - Custom (#9) spell book"));
  QCOMPARE(app->currentSpellBook->count(), std::size_t{0});
  // No key on the page: the fields stay, analysed against the empty book.
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("WF"));
  QCOMPARE(Panel().rightHistoryEdit->text(), QString("S"));
  QCOMPARE(Panel().leftNextList->toPlainText().trimmed(), QString());
  QCOMPARE(Panel().rightNextList->toPlainText().trimmed(), QString());
}

void TestPaste::bookIsSelectedBeforeHistories() {
  QStringList booksSeen;
  for (QLineEdit* field : {Panel().leftHistoryEdit, Panel().rightHistoryEdit})
    connect(field, &QLineEdit::textChanged, this,
            [&] { booksSeen << QString::fromStdString(app->currentSpellBook->name); });

  QGuiApplication::clipboard()->setText(Duel812Page("\r\n"));
  PressInField(Panel().leftHistoryEdit, Qt::Key_V, Qt::ControlModifier);

  QCOMPARE(booksSeen, QStringList({"Custom (#812)", "Custom (#812)"}));
}

void TestPaste::secondPasteReplacesFirstBook() {
  QGuiApplication::clipboard()->setText(Duel812Page("\r\n"));
  PressInField(Panel().leftHistoryEdit, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(app->currentSpellBook->name, std::string("Custom (#812)"));

  QGuiApplication::clipboard()->setText(
      "Spellbook for Game 813:\r\nPSDF Charm Person\r\nGestures\r\nLeft: P S\r\nRight: W\r\n");
  PressInField(Panel().leftHistoryEdit, Qt::Key_V, Qt::ControlModifier);

  QCOMPARE(app->mainFrame->windowTitle(), QString("kr - Custom (#813) spell book"));
  const kr::CSpellBook::Spells spells = app->currentSpellBook->spells();
  QCOMPARE(spells.size(), std::size_t{1});
  QCOMPARE(spells.front().gestures(), std::string_view("PSDF"));
  QCOMPARE(spells.front().name(), std::string_view("Charm Person"));
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("PS"));
  QCOMPARE(Panel().rightHistoryEdit->text(), QString("W"));
  QCOMPARE(Panel().leftNextList->toPlainText().trimmed(), QString("2: PS DF - Charm Person"));
}

void TestPaste::longHistoryKeepsItsEnd_data() {
  QTest::addColumn<QString>("left");
  QTest::addColumn<QString>("right");
  QTest::addColumn<QString>("shownLeft");  // empty: the left history's last 4096 characters

  // Turns that begin and finish many spells, in both hands, "?" and "P" included.
  const QString duel = QStringLiteral("WFPSDWWFPSSDPWPFSSDWSwdPFPSDWB?");
  const auto turns = [&duel](int count, const QString& last) {
    return duel.repeated(count / duel.size() + 1).right(count - last.size()) + last;
  };
  const QString clef = QString::fromUtf8("\U0001D11E");
  QTest::newRow("a million turns in each hand")
      << turns(1000000, "WFPSD") << turns(1000000, "SSDPW") << "";
  QTest::newRow("one long hand, one short") << turns(1000000, "?cw") << "BWFPSS"
                                            << "";
  QTest::newRow("exactly the field's length")
      << turns(4096, "PWP") << turns(4000, "PSD") << turns(4096, "PWP");
  QTest::newRow("one more") << "B" + turns(4096, "FSS") << turns(5000, "DPP") << turns(4096, "FSS");
  // The cut would fall between the halves of a surrogate pair; the whole character goes.
  QTest::newRow("surrogate pair at the cut") << clef.repeated(3000) + "W"
                                             << "BW" << clef.repeated(2047) + "W";
}

// A page's history longer than a field holds: the field keeps its end, and every list is
// that of the whole history.
void TestPaste::longHistoryKeepsItsEnd() {
  QFETCH(QString, left);
  QFETCH(QString, right);
  QFETCH(QString, shownLeft);

  app->mainFrame->Action(kr::cmd::ID_VIEW_FINISHED)->trigger();
  app->mainFrame->Action(kr::cmd::ID_VIEW_GESTURECOUNT)->trigger();
  QCOMPARE(Panel().leftHistoryEdit->maxLength(), 4096);
  if (shownLeft.isEmpty()) shownLeft = left.right(4096);
  const QString shownRight = right.right(4096);

  QGuiApplication::clipboard()->setText("Left: " + left + "\r\nRight: " + right + "\r\n");
  PressInField(Panel().leftHistoryEdit, Qt::Key_V, Qt::ControlModifier);

  QCOMPARE(Panel().leftHistoryEdit->text(), shownLeft);
  QCOMPARE(Panel().rightHistoryEdit->text(), shownRight);
  const kr::CSpellBook& book = *app->currentSpellBook;
  const std::string fullLeft = left.toStdString();
  const std::string fullRight = right.toStdString();
  QCOMPARE(ShownText(Panel().leftNextList),
           ExpectedText(book, kr::FindSpellsInProgress(book, fullLeft, fullRight)));
  QCOMPARE(ShownText(Panel().rightNextList),
           ExpectedText(book, kr::FindSpellsInProgress(book, fullRight, fullLeft)));
  QCOMPARE(ShownText(Panel().leftFinishedList),
           ExpectedText(book, kr::FindFinishedSpells(book, fullLeft, fullRight)));
  QCOMPARE(ShownText(Panel().rightFinishedList),
           ExpectedText(book, kr::FindFinishedSpells(book, fullRight, fullLeft)));
  // The gesture count is that of what the field holds.
  QCOMPARE(Panel().leftStatusLine->text(),
           QString::fromStdString(kr::StatusLine("Left Hand", shownLeft.toStdString())));
}

// While Follow Clipboard is on, each new text on the clipboard is imported as Paste imports it,
// with no key pressed; the text it found, the same text again, text without a page, and
// everything while it is off change nothing.
void TestPaste::followClipboardImportsEachNewPage() {
  QAction* follow = app->mainFrame->Action(kr::cmd::ID_VIEW_FOLLOW_CLIPBOARD);
  QCOMPARE(follow->toolTip(), QString("Follow Clipboard"));
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QString page813 =
      "Spellbook for Game 813:\r\nPSDF Charm Person\r\nGestures\r\nLeft: P S\r\nRight: W\r\n";
  SetHistories("WF", "S");
  const PanelState start = State();

  clipboard->setText(Duel812Page("\r\n"));
  QVERIFY(State() == start);  // off

  follow->trigger();
  QVERIFY(follow->isChecked());
  QVERIFY(State() == start);  // the page that was there when it was turned on
  clipboard->setText(Duel812Page("\r\n"));
  QVERIFY(State() == start);  // and that page again

  clipboard->setText(page813);
  QCOMPARE(app->mainFrame->windowTitle(), QString("kr - Custom (#813) spell book"));
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("PS"));
  QCOMPARE(Panel().rightHistoryEdit->text(), QString("W"));
  QCOMPARE(Panel().leftNextList->toPlainText().trimmed(), QString("2: PS DF - Charm Person"));

  // The same page copied again is no new page: what the user typed since stays.
  Panel().leftHistoryEdit->setText("PSD");
  const PanelState typed = State();
  clipboard->setText(page813);
  QVERIFY(State() == typed);

  clipboard->setText("Duel 813, turn 3: no page here");
  QVERIFY(State() == typed);

  // Lines ending in LF alone, as a browser copies them.
  clipboard->setText(Duel812Page("\n"));
  QCOMPARE(app->mainFrame->windowTitle(), QString("kr - Custom (#812) spell book"));
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("WFPSD"));
  QCOMPARE(Panel().rightHistoryEdit->text(), QString("->P?P"));

  follow->trigger();
  QVERIFY(!follow->isChecked());
  const PanelState off = State();
  clipboard->setText(page813);
  QVERIFY(State() == off);
  QVERIFY(OnlyTheFrameIsShown());
}

void TestPaste::drop_data() {
  QTest::addColumn<QString>("file");        // the dropped file's name in the test's folder
  QTest::addColumn<QByteArray>("content");  // of the file; for no file, the dropped text
  QTest::addColumn<bool>("onField");        // dropped onto the right history field
  QTest::addColumn<bool>("imports");
  QTest::addColumn<QString>("notice");  // the message pane's text afterwards; "*": and more

  const QByteArray crlf = Duel812Page("\r\n").toUtf8();
  const QByteArray lf = Duel812Page("\n").toUtf8();
  QTest::newRow("page file, CR LF") << "duel 812.txt" << crlf << false << true << "Ready";
  QTest::newRow("page file, LF") << "duel.txt" << lf << false << true << "Ready";
  QTest::newRow("page file onto a history field") << "duel.txt" << lf << true << true << "Ready";
  QTest::newRow("page text") << QString() << lf << false << true << "Ready";
  QTest::newRow("page text onto a history field") << QString() << crlf << true << true << "Ready";
  QTest::newRow("text without a page")
      << QString() << QByteArray("Turn 7: W F P") << false << false << "Ready";
  QTest::newRow("missing file") << "missing.txt" << QByteArray() << false << false
                                << "Cannot open missing.txt: no such file";
  QTest::newRow("folder") << "folder" << QByteArray() << false << false
                          << "Cannot open folder: a folder, not a file";
  QTest::newRow("file larger than a page may be") << "huge.txt" << QByteArray() << false << false
                                                  << "Cannot open huge.txt: larger than 256 MiB";
}

// A page file or a page's text dropped anywhere on the window is imported as a paste would
// import it; a file that cannot be read changes nothing, and the message pane says why.
void TestPaste::drop() {
  QFETCH(QString, file);
  QFETCH(QByteArray, content);
  QFETCH(bool, onField);
  QFETCH(bool, imports);
  QFETCH(QString, notice);

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  auto* data = new QMimeData;
  if (file.isEmpty()) {
    data->setText(QString::fromUtf8(content));
  } else {
    const QString path = dir.filePath(file);
    if (file == "folder") {
      QVERIFY(QDir(dir.path()).mkdir(file));
    } else if (file == "huge.txt") {
      // Sparse: one byte more than the limit, without writing it.
      QFile huge(path);
      QVERIFY(huge.open(QIODevice::WriteOnly));
      QVERIFY(huge.resize(qint64(kr::kMaxPageBytes) + 1));
    } else if (!content.isEmpty()) {
      QFile page(path);
      QVERIFY(page.open(QIODevice::WriteOnly));
      QCOMPARE(page.write(content), content.size());
    }
    data->setUrls({QUrl::fromLocalFile(path)});
  }
  SetHistories("WF", "S");
  const PanelState before = State();
  QLineEdit* field = Panel().rightHistoryEdit;
  const QPoint position = onField ? field->mapTo(app->mainFrame, field->rect().center())
                                  : Panel().leftNextList->mapTo(app->mainFrame, QPoint(20, 20));

  QVERIFY(Drop(data, position));

  if (imports) {
    QCOMPARE(app->mainFrame->windowTitle(), QString("kr - Custom (#812) spell book"));
    QCOMPARE(Panel().leftHistoryEdit->text(), QString("WFPSD"));
    QCOMPARE(Panel().rightHistoryEdit->text(), QString("->P?P"));
  } else {
    QVERIFY(State() == before);
  }
  const QString shown = app->mainFrame->messagePane->text();
  if (notice.endsWith('*')) {
    notice.chop(1);
    QVERIFY2(shown.startsWith(notice) && shown.size() > notice.size(), qPrintable(shown));
  } else {
    QCOMPARE(shown, notice);
  }
  QVERIFY(OnlyTheFrameIsShown());
}

// The reason a drop failed stays in the message pane until a prompt takes its place; then
// the pane is ready again.
void TestPaste::dropNoticeLastsUntilThePrompt() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(dir.filePath("kr-no-such-page.txt"))});
  QVERIFY(Drop(data, Panel().mapTo(app->mainFrame, QPoint(30, 30))));
  QLabel* pane = app->mainFrame->messagePane;
  QVERIFY(pane->text().startsWith("Cannot open kr-no-such-page.txt: "));
  QTest::mouseMove(&Panel(), Panel().rect().center());
  QVERIFY(pane->text().startsWith("Cannot open kr-no-such-page.txt: "));

  QToolBar* bar = app->mainFrame->toolBar;
  auto* print = qobject_cast<QToolButton*>(
      bar->widgetForAction(app->mainFrame->Action(kr::cmd::ID_FILE_PRINT)));
  QTest::mouseMove(print, print->rect().center());
  QTRY_COMPARE(app->mainFrame->statusBar()->currentMessage(), QString("Print spells"));
  QTest::mouseMove(&Panel(), Panel().rect().center());
  QTRY_COMPARE(app->mainFrame->statusBar()->currentMessage(), QString());
  QVERIFY(pane->isVisible());
  QCOMPARE(pane->text(), QString("Ready"));
}

// The start-up import of a page named on the command line: the same as a drop.
void TestPaste::pageFileAsOnTheCommandLine() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath(QString::fromUtf8("Duell 812 – Zug 7.txt"));
  QFile page(path);
  QVERIFY(page.open(QIODevice::WriteOnly));
  const QByteArray text = Duel812Page("\r\n").toUtf8();
  QCOMPARE(page.write(text), qint64(text.size()));
  page.close();
  QString reason;
  QVERIFY(app->mainFrame->OpenPageFile(path, reason));
  QCOMPARE(app->mainFrame->windowTitle(), QString("kr - Custom (#812) spell book"));
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("WFPSD"));

  SetHistories("B", "B");
  const PanelState before = State();
  QVERIFY(!app->mainFrame->OpenPageFile(dir.filePath("gone.txt"), reason));
  QCOMPARE(reason, QString("no such file"));
  QVERIFY(State() == before);
}

QTEST_MAIN(TestPaste)
#include "test_paste.moc"
