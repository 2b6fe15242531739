/*
 * Drives the real main window through the ways a battle page can come in: a paste, the followed
 * clipboard, a drop and an opened file. Each test starts with its own application object, usually
 * puts known histories in the two fields, imports something, and then checks the title, book,
 * fields, lists and message pane. Where nothing may change, a snapshot of the panel is compared
 * before and after. Expected lists are written out for short pages and computed with the core's
 * own search functions for the rest. The clipboard is shared by the whole process, so it is
 * cleared before each test.
 */
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "command_ids.h"
#include "history_edit.h"
#include "kr/builtin_books.h"
#include "kr/gestures.h"
#include "kr/matching.h"
#include "kr/page_reader.h"
#include "main_frame.h"
#include "spell_list.h"
#include "spell_panel.h"
#include "tool_app.h"
#include "ui_test_support.h"
#include "unwritten_pipe.h"

namespace {

// The game's page for duel 812: nine lines, the third empty, the sixth with two spaces after
// "WFP".
QString Duel812Page(const QString& lineEnd) {
  // The import reads three spells here and takes the blanks out of the histories: "W F P S D"
  // becomes WFPSD and "- > P ? P" becomes ->P?P, five turns each.
  const QStringList lines = {
      "Duel 812, turn 7",   "Spellbook for Game 812:", "",
      "cDPW: Dispel Magic", "SD Magic Missile",        "WFP  Cause Light Wounds",
      "Gestures",           "Left: W F P S D",         "Right: - > P ? P"};
  // join() puts line ends only between the lines, so the last line gets its own.
  return lines.join(lineEnd) + lineEnd;
}

// What the panel shows, in one comparable value.
struct PanelState {
  QString title;
  QString left;
  QString right;
  QString leftList;
  QString rightList;
  // Not owned; the application holds the book. Comparing the address tells a replaced book from
  // the same one, even if both had equal contents.
  const kr::CSpellBook* book;

  // Compares member by member, so a single differing text or another book makes two states
  // unequal.
  bool operator==(const PanelState&) const = default;
};

}  // namespace

class TestPaste : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls init() before and cleanup() after each test function, and for a function with a
  // table, around each row.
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
  void importIsOneChange_data();
  void importIsOneChange();
  void importTellsWhatItRead_data();
  void importTellsWhatItRead();

 private:
  CSpellPanel& Panel() { return *app->mainFrame->panel; }
  PanelState State();
  void SetHistories(const QString& left, const QString& right);
  // Ctrl+V (or another key) in a focused history field, as the user presses it.
  void PressInField(QLineEdit* field, Qt::Key key, Qt::KeyboardModifiers modifiers);
  bool OnlyTheFrameIsShown() const;
  // Compares each of the four lists with what the core finds for the two histories.
  void CompareListsWithCore(const std::string& left, const std::string& right);
  // Drops `data` onto the window at `position`, in the frame's coordinates.
  bool Drop(QMimeData* data, const QPoint& position) {
    return ::Drop(*app->mainFrame, data, position);
  }

  // Owns the window and the current book, so pointers taken from either are valid only until
  // cleanup().
  std::unique_ptr<CToolApp> app;
};

// The window must be active before a test presses keys, because a field in an inactive window does
// not become the focus widget that PressInField() waits for. The clipboard outlives the
// application object, so text left by an earlier row is removed here.
void TestPaste::init() {
  app = std::make_unique<CToolApp>();
  app->InitInstance();
  QVERIFY(app->mainFrame);
  app->mainFrame->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(app->mainFrame));
  QGuiApplication::clipboard()->clear();
}

// Destroys the window along with the application, so the next init() begins with the start-up book
// and fresh fields.
void TestPaste::cleanup() { app.reset(); }

// Collects the values in the order of PanelState's members. The book is taken as a bare address,
// so a snapshot does not keep it alive.
PanelState TestPaste::State() {
  CSpellPanel& panel = Panel();
  return {app->mainFrame->windowTitle(),      panel.leftHistoryEdit->text(),
          panel.rightHistoryEdit->text(),     panel.leftNextList->toPlainText(),
          panel.rightNextList->toPlainText(), app->currentSpellBook.get()};
}

// The fields change one after the other, unlike in an import. Whoever counts analyses has to start
// counting after this call.
void TestPaste::SetHistories(const QString& left, const QString& right) {
  Panel().leftHistoryEdit->setText(left);
  Panel().rightHistoryEdit->setText(right);
}

void TestPaste::PressInField(QLineEdit* field, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  field->setFocus();
  // Focus may arrive only after events are handled, so this runs the event loop until it does. A
  // key sent earlier could miss the field's own handling.
  QTRY_COMPARE(QApplication::focusWidget(), field);
  // The Paste key types no character.
  if (key == Qt::Key_Paste)
    QTest::sendKeyEvent(QTest::Click, field, key, QString(), modifiers);
  else
    QTest::keyClick(field, key, modifiers);
}

// A failed QCOMPARE returns from this helper only, not from the test that called it. A caller with
// further checks has to ask QTest::currentTestFailed(). The histories are passed in, since the
// fields may hold just the end of them.
void TestPaste::CompareListsWithCore(const std::string& left, const std::string& right) {
  const kr::CSpellBook& book = *app->currentSpellBook;
  // The searches take the history of the hand in question first and the other hand's second, hence
  // the swapped arguments for the right hand.
  QCOMPARE(ShownText(Panel().leftNextList),
           ExpectedText(book, kr::FindSpellsInProgress(book, left, right)));
  QCOMPARE(ShownText(Panel().rightNextList),
           ExpectedText(book, kr::FindSpellsInProgress(book, right, left)));
  QCOMPARE(ShownText(Panel().leftFinishedList),
           ExpectedText(book, kr::FindFinishedSpells(book, left, right)));
  QCOMPARE(ShownText(Panel().rightFinishedList),
           ExpectedText(book, kr::FindFinishedSpells(book, right, left)));
}

bool TestPaste::OnlyTheFrameIsShown() const {
  // A dialog or message box opened by an import would be a second visible top-level widget, so
  // this catches an import that interrupts the user.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget != app->mainFrame) return false;
  return true;
}

void TestPaste::pastePage_data() {
  QTest::addColumn<QString>("page");
  QTest::addColumn<bool>("inLeftField");
  QTest::addColumn<int>("key");  // 0: the Paste item of the field's context menu
  // Kept as an int, like the key, since plain integers need no meta-type of their own; pastePage()
  // converts both back to Qt's types.
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("left");
  QTest::addColumn<QString>("right");
  QTest::addColumn<QString>("leftList");
  QTest::addColumn<QString>("rightList");

  const int ctrl = Qt::ControlModifier;
  const int shift = Qt::ShiftModifier;
  // Both lists end up empty with the page's own book. For the left hand, WFPSD has completed WFP
  // and SD, and no spell of the three begins with D, so nothing is under way.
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
  QTest::newRow("duel 812, CR LF, the Paste key")
      << Duel812Page("\r\n") << false << int(Qt::Key_Paste) << 0 << "WFPSD"
      << "->P?P"
      << ""
      << "";
  QTest::newRow("duel 812, bare LF, the field's context menu")
      << Duel812Page("\n") << true << 0 << 0 << "WFPSD"
      << "->P?P"
      << ""
      << "";
  // Histories that the pasted book's spells have begun.
  QString begun = Duel812Page("\n");
  // The left history becomes SWF, whose last two gestures begin WFP, so the list shows "2: WF P":
  // two made, P to come. The right history PW ends in W alone, which gives "1: W FP".
  begun.replace("W F P S D", "S W F").replace("- > P ? P", "P W");
  QTest::newRow("lists of the pasted book") << begun << true << int(Qt::Key_V) << ctrl << "SWF"
                                            << "PW"
                                            << "2: WF P - Cause Light Wounds"
                                            << "1: W FP - Cause Light Wounds";
  // The clipboard text ends at its first NUL; the right-hand key behind it is not seen.
  QString cut = Duel812Page("\r\n");
  // Only the text before the NUL counts, so the page loses its right-hand line. The right field
  // therefore keeps the S that pastePage() sets beforehand, and S begins SD, shown as "1: S D".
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
  // Makes sure that there is something to replace. With lists that were empty from the start, the
  // rows that expect empty lists would prove nothing.
  QVERIFY(!Panel().leftNextList->toPlainText().trimmed().isEmpty());
  QVERIFY(!Panel().rightNextList->toPlainText().trimmed().isEmpty());

  QGuiApplication::clipboard()->setText(page);
  auto* field =
      static_cast<CHistoryEdit*>(inLeftField ? Panel().leftHistoryEdit : Panel().rightHistoryEdit);
  if (key == 0) {
    // createStandardContextMenu() hands the menu over to its caller, so the unique_ptr deletes it.
    const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    const QList<QAction*> items = menu->actions();
    // Only the start of the text is compared, because Qt may append the shortcut to the item's
    // text.
    const auto paste = std::find_if(items.begin(), items.end(), [](const QAction* item) {
      return item->text().startsWith("&Paste");
    });
    // The first half must come first: it keeps the end iterator from being dereferenced when there
    // is no such item.
    QVERIFY(paste != items.end() && (*paste)->isEnabled());
    (*paste)->trigger();
  } else {
    PressInField(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  }

  QCOMPARE(app->mainFrame->windowTitle(), QString("kr - Custom (#812) spell book"));
  QVERIFY(app->currentSpellBook);
  QCOMPARE(app->currentSpellBook->count(), std::size_t{3});
  // A book read from a page has no item in the group of built-in books, so none of them may stay
  // checked.
  for (QAction* item : app->mainFrame->Action(kr::cmd::ID_BOOK_STANDARD)->actionGroup()->actions())
    QVERIFY2(!item->isChecked(), qPrintable(item->text()));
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
  // This text is not empty, so it passes a mere check for text; it must be turned down because it
  // has neither a spell book marker nor a history key.
  QTest::newRow("text with neither marker nor keys") << false << "Duel 812, turn 7\r\nGestures\r\n";
}

void TestPaste::textlessClipboardChangesNothing() {
  QFETCH(bool, image);
  QFETCH(QString, text);

  SetHistories("WF", "S");
  if (image) {
    // The clipboard takes ownership of the data object, so the test does not delete it.
    auto* mime = new QMimeData;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    mime->setImageData(picture);
    QGuiApplication::clipboard()->setMimeData(mime);
    // Guards the row's premise: if the image came with a text form, the paste would be tested with
    // text after all.
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasText());
  } else {
    QGuiApplication::clipboard()->setText(text);
  }
  // Taken after the clipboard is filled, so that only the key press lies between the two
  // snapshots.
  const PanelState before = State();

  PressInField(Panel().leftHistoryEdit, Qt::Key_V, Qt::ControlModifier);

  QVERIFY(State() == before);
  // Equal snapshots alone would also pass if both fields had been empty all along.
  QCOMPARE(State().left, QString("WF"));
  QVERIFY(OnlyTheFrameIsShown());
}

void TestPaste::pageWithoutMarkerKeepsBook() {
  // The address is kept in order to show later that the very same book object is still in use, not
  // an equal one loaded again.
  const kr::CSpellBook* standard = app->currentSpellBook.get();
  SetHistories("WF", "S");
  const QString standardLeftList = Panel().leftNextList->toPlainText();
  const QString standardRightList = Panel().rightNextList->toPlainText();
  // The fields are moved away from WF and S after their lists were noted. The lists can match
  // again only if the paste really sets the histories and analyses them.
  SetHistories("B", "B");

  // LH and RH serve as history keys just like Left and Right, with or without a blank after the
  // colon.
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
  // The Gestures line follows the marker at once, so the book is made and selected with no spells
  // in it.
  QGuiApplication::clipboard()->setText("Spellbook for Game 9:\r\nGestures\r\n");
  PressInField(Panel().leftHistoryEdit, Qt::Key_V, Qt::ControlModifier);

  QCOMPARE(app->mainFrame->windowTitle(), QString("kr - Custom (#9) spell book"));
  QCOMPARE(app->currentSpellBook->count(), std::size_t{0});
  // No key on the page: the fields stay, analysed against the empty book.
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("WF"));
  QCOMPARE(Panel().rightHistoryEdit->text(), QString("S"));
  // WF and S had spells in progress in the standard book. Empty lists show that the histories were
  // analysed again although their text did not change.
  QCOMPARE(Panel().leftNextList->toPlainText().trimmed(), QString());
  QCOMPARE(Panel().rightNextList->toPlainText().trimmed(), QString());
}

// Notes the current book's name each time a field's text changes. If the histories were set first,
// the list would begin with the standard book's name, and the new text would be analysed against
// the wrong book.
void TestPaste::bookIsSelectedBeforeHistories() {
  QStringList booksSeen;
  for (QLineEdit* field : {Panel().leftHistoryEdit, Panel().rightHistoryEdit})
    connect(field, &QLineEdit::textChanged, this,
            [&] { booksSeen << QString::fromStdString(app->currentSpellBook->name()); });

  QGuiApplication::clipboard()->setText(Duel812Page("\r\n"));
  PressInField(Panel().leftHistoryEdit, Qt::Key_V, Qt::ControlModifier);

  // Two entries, one from each field: each history is set exactly once, and the new book is
  // already current both times.
  QCOMPARE(booksSeen, QStringList({"Custom (#812)", "Custom (#812)"}));
}

void TestPaste::secondPasteReplacesFirstBook() {
  QGuiApplication::clipboard()->setText(Duel812Page("\r\n"));
  PressInField(Panel().leftHistoryEdit, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(app->currentSpellBook->name(), std::string("Custom (#812)"));

  QGuiApplication::clipboard()->setText(
      "Spellbook for Game 813:\r\nPSDF Charm Person\r\nGestures\r\nLeft: P S\r\nRight: W\r\n");
  PressInField(Panel().leftHistoryEdit, Qt::Key_V, Qt::ControlModifier);

  QCOMPARE(app->mainFrame->windowTitle(), QString("kr - Custom (#813) spell book"));
  const kr::CSpellBook::Spells spells = app->currentSpellBook->spells();
  // One spell, not four: the second page's book takes the place of the first and is not added to
  // it.
  QCOMPARE(spells.size(), std::size_t{1});
  QCOMPARE(spells.front().gestures(), std::string_view("PSDF"));
  QCOMPARE(spells.front().name(), std::string_view("Charm Person"));
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("PS"));
  QCOMPARE(Panel().rightHistoryEdit->text(), QString("W"));
  // The left history PS is the first half of PSDF, so two gestures are made and DF is left.
  QCOMPARE(Panel().leftNextList->toPlainText().trimmed(), QString("2: PS DF - Charm Person"));
}

void TestPaste::longHistoryKeepsItsEnd_data() {
  QTest::addColumn<QString>("left");
  QTest::addColumn<QString>("right");
  QTest::addColumn<QString>("shownLeft");  // empty: the left history's last 4096 characters

  // Turns that begin and finish many spells, in both hands, "?" and "P" included.
  const QString duel = QStringLiteral("WFPSDWWFPSSDPWPFSSDWSwdPFPSDWB?");
  // Makes a history of exactly count characters that ends in last. For 4096 and "PWP", the 31
  // characters of duel are repeated 4096 / 31 + 1 = 133 times, giving 4123; the final 4093 are
  // kept and the three of "PWP" follow.
  const auto turns = [&duel](int count, const QString& last) {
    return duel.repeated(count / duel.size() + 1).right(count - last.size()) + last;
  };
  // One character that takes two UTF-16 units. In the last row 3000 of them and a W make 6001
  // units. The final 4096 would begin with half a pair, so 2047 whole characters and the W remain,
  // 4095 units.
  const QString clef = QString::fromUtf8("\U0001D11E");
  QTest::newRow("a million turns in each hand")
      << turns(1000000, "WFPSD") << turns(1000000, "SSDPW") << "";
  QTest::newRow("one long hand, one short") << turns(1000000, "?cw") << "BWFPSS"
                                            << "";
  QTest::newRow("exactly the field's length")
      << turns(4096, "PWP") << turns(4000, "PSD") << turns(4096, "PWP");
  // The left history has 4097 characters, so just the leading B falls away.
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

  // The finished lists and the gesture count are compared further down, so their views are
  // switched before the paste.
  app->mainFrame->Action(kr::cmd::ID_VIEW_FINISHED)->trigger();
  app->mainFrame->Action(kr::cmd::ID_VIEW_GESTURECOUNT)->trigger();
  // The table's rows are built around this limit. If the limit changes, this line fails first and
  // points to the cause.
  QCOMPARE(Panel().leftHistoryEdit->maxLength(), 4096);
  // right() gives back the whole text when it is shorter, so the row with the short right history
  // needs no case of its own. For the surrogate pair a plain cut would be wrong, which is why that
  // row names its result.
  if (shownLeft.isEmpty()) shownLeft = left.right(4096);
  const QString shownRight = right.right(4096);

  QGuiApplication::clipboard()->setText("Left: " + left + "\r\nRight: " + right + "\r\n");
  PressInField(Panel().leftHistoryEdit, Qt::Key_V, Qt::ControlModifier);

  QCOMPARE(Panel().leftHistoryEdit->text(), shownLeft);
  QCOMPARE(Panel().rightHistoryEdit->text(), shownRight);
  // Takes the full histories, not the shown ends: the lists have to be those of the whole page,
  // even for turns the field no longer holds.
  CompareListsWithCore(left.toStdString(), right.toStdString());
  // A failure inside the helper does not end this function by itself.
  if (QTest::currentTestFailed()) return;
  // The gesture count is that of what the field holds.
  QCOMPARE(Panel().leftStatusLine->text(),
           QString::fromStdString(kr::StatusLine("Left Hand", shownLeft.toStdString())));
}

// While Follow Clipboard is on, each new text on the clipboard is imported as Paste imports it,
// with no key pressed, and the message pane says what it held; the text it found, the same
// text again, and everything while it is off change nothing and say nothing, while text
// without a page and a clipboard without text change nothing and say why.
void TestPaste::followClipboardImportsEachNewPage() {
  QAction* follow = app->mainFrame->Action(kr::cmd::ID_VIEW_FOLLOW_CLIPBOARD);
  QCOMPARE(follow->toolTip(), QString("Follow Clipboard"));
  QClipboard* clipboard = QGuiApplication::clipboard();
  QLabel* pane = app->mainFrame->messagePane;
  const QString page813 =
      "Spellbook for Game 813:\r\nPSDF Charm Person\r\nGestures\r\nLeft: P S\r\nRight: W\r\n";
  SetHistories("WF", "S");
  const PanelState start = State();

  // The checks below follow setText() directly, with no waiting, so an import by the followed
  // clipboard has to be done by the time the call returns.
  clipboard->setText(Duel812Page("\r\n"));
  QVERIFY(State() == start);  // off
  QCOMPARE(pane->text(), QString("Ready"));

  follow->trigger();
  QVERIFY(follow->isChecked());
  // Turning the mode on must not import what is already on the clipboard, or it would overwrite
  // the user's histories at once.
  QVERIFY(State() == start);  // the page that was there when it was turned on
  clipboard->setText(Duel812Page("\r\n"));
  QVERIFY(State() == start);  // and that page again
  QCOMPARE(pane->text(), QString("Ready"));

  clipboard->setText(page813);
  QCOMPARE(app->mainFrame->windowTitle(), QString("kr - Custom (#813) spell book"));
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("PS"));
  QCOMPARE(Panel().rightHistoryEdit->text(), QString("W"));
  QCOMPARE(Panel().leftNextList->toPlainText().trimmed(), QString("2: PS DF - Charm Person"));
  // The turns are those of the page's histories: PS is two, W is one. With one spell the word
  // stands in the singular.
  QCOMPARE(pane->text(), QString("Game 813: 1 spell; histories of 2 and 1 turns"));

  // The same page copied again is no new page: what the user typed since stays.
  Panel().leftHistoryEdit->setText("PSD");
  // Another import of the same page would set the field back to PS, so the typed D is what reveals
  // one.
  const PanelState typed = State();
  clipboard->setText(page813);
  QVERIFY(State() == typed);
  QCOMPARE(pane->text(), QString("Game 813: 1 spell; histories of 2 and 1 turns"));

  clipboard->setText("Duel 813, turn 3: no page here");
  QVERIFY(State() == typed);
  QCOMPARE(pane->text(), QString("The clipboard holds no battle page"));
  // The clipboard owns this object once it is set. The data has an image but no text, which calls
  // for another message than text without a page.
  auto* picture = new QMimeData;
  picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
  clipboard->setMimeData(picture);
  QVERIFY(State() == typed);
  QCOMPARE(pane->text(), QString("The clipboard holds no text"));

  // Lines ending in LF alone, as a browser copies them.
  clipboard->setText(Duel812Page("\n"));
  QCOMPARE(app->mainFrame->windowTitle(), QString("kr - Custom (#812) spell book"));
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("WFPSD"));
  QCOMPARE(Panel().rightHistoryEdit->text(), QString("->P?P"));
  // Each character of ->P?P counts as a turn, the dash, the arrow head and the question mark too.
  QCOMPARE(pane->text(), QString("Game 812: 3 spells; histories of 5 and 5 turns"));

  follow->trigger();
  QVERIFY(!follow->isChecked());
  const PanelState off = State();
  clipboard->setText("Duel 813, turn 4: no page here");
  // This is a complete page and differs from the text before it, so nothing but the mode being off
  // can keep it out.
  clipboard->setText(page813);
  QVERIFY(State() == off);
  QCOMPARE(pane->text(), QString("Game 812: 3 spells; histories of 5 and 5 turns"));
  QVERIFY(OnlyTheFrameIsShown());
}

void TestPaste::drop_data() {
  // An empty name stands for dropped text, "html" for dropped HTML; otherwise the row drops a
  // file.
  QTest::addColumn<QString>("file");        // the dropped file's name in the test's folder; "html"
  QTest::addColumn<QByteArray>("content");  // of the file; or the dropped text, or its HTML
  QTest::addColumn<bool>("onField");        // dropped onto the right history field
  QTest::addColumn<bool>("imports");
  QTest::addColumn<QString>("notice");  // the message pane's text afterwards; "*": and more

  const QByteArray crlf = Duel812Page("\r\n").toUtf8();
  const QByteArray lf = Duel812Page("\n").toUtf8();
  const char* const imported = "Game 812: 3 spells; histories of 5 and 5 turns";
  QTest::newRow("page file, CR LF") << "duel 812.txt" << crlf << false << true << imported;
  QTest::newRow("page file, LF") << "duel.txt" << lf << false << true << imported;
  QTest::newRow("page file onto a history field") << "duel.txt" << lf << true << true << imported;
  QTest::newRow("page text") << QString() << lf << false << true << imported;
  QTest::newRow("page text onto a history field") << QString() << crlf << true << true << imported;
  // A browser's HTML of the page, without the plain text a drag from the browser has too.
  QByteArray html = "<html><body><p>" + crlf + "</p></body></html>";
  // Line ends mean nothing in HTML, so each becomes a break; the importer has to get the page's
  // lines back from these.
  html.replace("\r\n", "<br>");
  QTest::newRow("page as HTML alone") << "html" << html << false << true << imported;
  QTest::newRow("saved HTML page file") << "duel.html" << html << false << true << imported;
  QTest::newRow("text without a page") << QString() << QByteArray("Turn 7: W F P") << false << false
                                       << "The dropped text holds no battle page";
  // The content is empty, so drop() never creates the file. The message gives the file's name
  // without its folder, which is different in each run.
  QTest::newRow("missing file") << "missing.txt" << QByteArray() << false << false
                                << "Cannot open missing.txt: no such file";
  QTest::newRow("folder") << "folder" << QByteArray() << false << false
                          << "Cannot open folder: a folder, not a file";
  QTest::newRow("file larger than a page may be") << "huge.txt" << QByteArray() << false << false
                                                  << "Cannot open huge.txt: larger than 256 MiB";
  // A name is shown with its control characters escaped, as page text is.
  QTest::newRow("missing file, a name that sets a terminal's title")
      << "\x1b]0;pwned\x07.txt" << QByteArray() << false << false
      << "Cannot open \\x1b]0;pwned\\x07.txt: no such file";
#ifndef Q_OS_WIN
  // Refused at once by their kind: the window never waits for a pipe's writer, and never
  // reads a device without end.
  QTest::newRow("a pipe no one writes to")
      << "pipe" << QByteArray() << false << false << "Cannot open pipe: a pipe, not a file";
  // The leading slash makes drop() take this path as it stands instead of placing it in the
  // temporary folder. The message still shows the last part only, "zero".
  QTest::newRow("a device without end")
      << "/dev/zero" << QByteArray() << false << false << "Cannot open zero: a device, not a file";
#endif
}

// A page file or a page's text dropped anywhere on the window is imported as a paste would
// import it; a file that cannot be read changes nothing, and the message pane says why.
void TestPaste::drop() {
  QFETCH(QString, file);
  QFETCH(QByteArray, content);
  QFETCH(bool, onField);
  QFETCH(bool, imports);
  QFETCH(QString, notice);

  // Declared before the drop and kept to the end of the test, so the file still exists while the
  // window reads it.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  auto* data = new QMimeData;
#ifndef Q_OS_WIN
  // Held outside the branch that makes it, so that the pipe lives until the drop has been handled.
  std::optional<UnwrittenPipe> pipe;
#endif
  if (file.isEmpty()) {
    data->setText(QString::fromUtf8(content));
  } else if (file == "html") {
    data->setHtml(QString::fromUtf8(content));
  } else {
    const QString path = file.startsWith('/') ? file : dir.filePath(file);
#ifndef Q_OS_WIN
    if (file == "pipe") {
      pipe.emplace(path);
      QVERIFY(pipe->made());
    }
#endif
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
  // A drop position is in the frame's coordinates, so a point in either widget is mapped first.
  // The two targets are a text field, which could take dropped text for itself, and a list.
  const QPoint position = onField ? field->mapTo(app->mainFrame, field->rect().center())
                                  : Panel().leftNextList->mapTo(app->mainFrame, QPoint(20, 20));

  if (file.isEmpty() || file == "html")
    QVERIFY(Drop(data, position));
  else
    QVERIFY(ReadingPageFile(*app->mainFrame, [&] { QVERIFY(Drop(data, position)); }));

  if (imports) {
    QCOMPARE(app->mainFrame->windowTitle(), QString("kr - Custom (#812) spell book"));
    QCOMPARE(Panel().leftHistoryEdit->text(), QString("WFPSD"));
    QCOMPARE(Panel().rightHistoryEdit->text(), QString("->P?P"));
  } else {
    // Covers the book's address as well, so a failed import may not even reload the same book.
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

// The reason a drop failed stays in the message pane while the user works, until the next
// import or a prompt takes its place; after a prompt, the pane is ready again.
void TestPaste::dropNoticeLastsUntilThePrompt() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  auto* data = new QMimeData;
  // The file is never created, so reading it has to fail.
  data->setUrls({QUrl::fromLocalFile(dir.filePath("kr-no-such-page.txt"))});
  QVERIFY(ReadingPageFile(*app->mainFrame, [&] {
    QVERIFY(Drop(data, Panel().mapTo(app->mainFrame, QPoint(30, 30))));
  }));
  QLabel* pane = app->mainFrame->messagePane;
  QVERIFY(pane->text().startsWith("Cannot open kr-no-such-page.txt: "));
  // Neither moving the mouse over the panel nor typing in a field may clear the reason.
  QTest::mouseMove(&Panel(), Panel().rect().center());
  PressInField(Panel().leftHistoryEdit, Qt::Key_W, Qt::NoModifier);
  QVERIFY(pane->text().startsWith("Cannot open kr-no-such-page.txt: "));
  QGuiApplication::clipboard()->setText("Turn 3: W F P");
  PressInField(Panel().leftHistoryEdit, Qt::Key_V, Qt::ControlModifier);
  // An import that finds no page also counts: its own message replaces the earlier one.
  QCOMPARE(pane->text(), QString("The clipboard holds no battle page"));

  QToolBar* bar = app->mainFrame->toolBar;
  // The tool bar makes the button for the action itself, so it has to be asked for the widget
  // before the mouse can be moved onto it.
  auto* print = qobject_cast<QToolButton*>(
      bar->widgetForAction(app->mainFrame->Action(kr::cmd::ID_FILE_PRINT)));
  QTest::mouseMove(print, print->rect().center());
  // The prompt comes from handling the hover events, so the check is repeated until it appears.
  QTRY_COMPARE(app->mainFrame->statusBar()->currentMessage(), QString("Print spells"));
  QTest::mouseMove(&Panel(), Panel().rect().center());
  // Once the mouse leaves the button the status bar's message has to go away; only then is the
  // pane's own text checked.
  QTRY_COMPARE(app->mainFrame->statusBar()->currentMessage(), QString());
  QVERIFY(pane->isVisible());
  QCOMPARE(pane->text(), QString("Ready"));
}

// The start-up import of a page named on the command line: the same as a drop.
void TestPaste::pageFileAsOnTheCommandLine() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // The dash in the name is not ASCII, so the path must reach the reader without loss.
  const QString path = dir.filePath(QString::fromUtf8("Duell 812 – Zug 7.txt"));
  QFile page(path);
  QVERIFY(page.open(QIODevice::WriteOnly));
  const QByteArray text = Duel812Page("\r\n").toUtf8();
  QCOMPARE(page.write(text), qint64(text.size()));
  // Closing flushes the text to disk, so the import below sees all of it.
  page.close();
  std::optional<PageImport> read = OpenedPageFile(*app->mainFrame, path);
  QVERIFY(read);
  // The enumerators are compared as int, which lets QCOMPARE print both values when they differ.
  QCOMPARE(int(read->unread), int(Unread::None));
  QCOMPARE(app->mainFrame->windowTitle(), QString("kr - Custom (#812) spell book"));
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("WFPSD"));

  // Replaces the imported histories, so that a failed import that wrongly brought back the earlier
  // page would show up in the comparison.
  SetHistories("B", "B");
  const PanelState before = State();
  read = OpenedPageFile(*app->mainFrame, dir.filePath("gone.txt"));
  QVERIFY(read);
  QCOMPARE(int(read->unread), int(Unread::Unreadable));
  QCOMPARE(read->reason, QString("no such file"));
  QVERIFY(State() == before);
}

// The ways a page comes in.
enum class Route { Paste, FollowClipboard, DroppedText, DroppedFile, PageFile };

// Combines each of five pages with each of five routes, 25 rows in all, so that no route can treat
// a page differently from the others.
void TestPaste::importIsOneChange_data() {
  QTest::addColumn<int>("route");
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("title");  // empty: the book stays
  QTest::addColumn<QString>("left");   // the fields afterwards
  QTest::addColumn<QString>("right");
  // How many times the panel may analyse during the import: once if the page holds a book or a
  // history, otherwise not at all.
  QTest::addColumn<int>("analyses");

  const struct {
    const char* name;
    QString page;
    const char* title;
    const char* left;
    const char* right;
    int analyses;
  } pages[] = {
      {"book and both histories", Duel812Page("\r\n"), "kr - Custom (#812) spell book", "WFPSD",
       "->P?P", 1},
      {"book only", "Spellbook for Game 9:\r\nSD Magic Missile\r\nGestures\r\n",
       "kr - Custom (#9) spell book", "WF", "S", 1},
      {"both histories only", "Left: S D\r\nRight: W W\r\n", "", "SD", "WW", 1},
      {"left history only", "Turn 3\nLH:W F P\n", "", "WFP", "S", 1},
      {"nothing of a page", "Turn 3: W F P", "", "WF", "S", 0},
  };
  const struct {
    const char* name;
    Route route;
  } routes[] = {{"Paste", Route::Paste},
                {"Follow Clipboard", Route::FollowClipboard},
                {"dropped text", Route::DroppedText},
                {"dropped file", Route::DroppedFile},
                {"page file", Route::PageFile}};
  // The page without a marker leaves the title open, and the "left history only" page leaves the
  // right field at the S that the test has set.
  for (const auto& route : routes)
    for (const auto& p : pages)
      QTest::addRow("%s, %s", p.name, route.name)
          << int(route.route) << p.page << QString(p.title) << p.left << p.right << p.analyses;
}

// Whatever a page holds and however it comes, its import is one change of the panel: one
// analysis, against the page's book and with both of the page's histories; a text without a
// page changes nothing and analyses nothing.
void TestPaste::importIsOneChange() {
  QFETCH(int, route);
  QFETCH(QString, page);
  QFETCH(QString, title);
  QFETCH(QString, left);
  QFETCH(QString, right);
  QFETCH(int, analyses);

  app->mainFrame->Action(kr::cmd::ID_VIEW_FINISHED)->trigger();
  SetHistories("WF", "S");
  // An empty title means that the book stays, so the expected title is the one shown before the
  // import.
  if (title.isEmpty()) title = app->mainFrame->windowTitle();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (Route(route) == Route::FollowClipboard) {
    // Following skips the text it finds when it is turned on. This text differs from each page in
    // the table, so the page set later counts as new.
    clipboard->setText("Turn 1");
    app->mainFrame->Action(kr::cmd::ID_VIEW_FOLLOW_CLIPBOARD)->trigger();
  }
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // The file is written for every route, though only the dropped file and the opened page file
  // read it.
  const QString path = dir.filePath("page.txt");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(page.toUtf8()), page.toUtf8().size());
  file.close();
  // Attached only now: the view command and SetHistories() above may refresh the panel too, and
  // those refreshes must not be counted.
  QSignalSpy analysed(&Panel(), &CSpellPanel::refreshed);

  switch (Route(route)) {
    case Route::Paste:
      clipboard->setText(page);
      app->mainFrame->Action(kr::cmd::ID_EDIT_PASTE)->trigger();
      break;
    case Route::FollowClipboard:
      // Setting the text is the whole import here; no command is triggered.
      clipboard->setText(page);
      break;
    case Route::DroppedText: {
      auto* data = new QMimeData;
      data->setText(page);
      QVERIFY(Drop(data, Panel().mapTo(app->mainFrame, QPoint(30, 30))));
      break;
    }
    case Route::DroppedFile: {
      auto* data = new QMimeData;
      data->setUrls({QUrl::fromLocalFile(path)});
      QVERIFY(ReadingPageFile(*app->mainFrame, [&] {
        QVERIFY(Drop(data, Panel().mapTo(app->mainFrame, QPoint(30, 30))));
      }));
      break;
    }
    case Route::PageFile:
      QVERIFY(OpenedPageFile(*app->mainFrame, path));
      break;
  }

  // Two would mean that the panel had analysed a half-imported page, for instance the new book
  // with the old histories.
  QCOMPARE(analysed.count(), analyses);
  QCOMPARE(app->mainFrame->windowTitle(), title);
  QCOMPARE(Panel().leftHistoryEdit->text(), left);
  QCOMPARE(Panel().rightHistoryEdit->text(), right);
  // The one analysis saw the whole page.
  CompareListsWithCore(left.toStdString(), right.toStdString());
}

void TestPaste::importTellsWhatItRead_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("unread");
  QTest::addColumn<bool>("changes");

  QTest::newRow("an empty clipboard") << "paste nothing" << int(Unread::NoText) << false;
  // None says that there was a text to read, not that it held a page. That is why Unread::None
  // stands here with no change, and in the next row with one.
  QTest::newRow("a text without a page") << "paste text" << int(Unread::None) << false;
  QTest::newRow("a page") << "paste page" << int(Unread::None) << true;
  QTest::newRow("a missing file dropped") << "drop missing" << int(Unread::Unreadable) << false;
  QTest::newRow("a missing file opened") << "open missing" << int(Unread::Unreadable) << false;
}

// The owner hears of every import, of one that read nothing too, and why.
void TestPaste::importTellsWhatItRead() {
  QFETCH(QString, how);
  QFETCH(int, unread);
  QFETCH(bool, changes);

  std::vector<PageImport> heard;
  // The signal is connected before any import, and each report is copied, since the reference is
  // only good during the call.
  connect(app->mainFrame, &CMainFrame::pageRead, this,
          [&heard](const PageImport& page) { heard.push_back(page); });
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString missing = dir.filePath("missing.txt");
  // "paste nothing" sets no text at all and relies on the clipboard that init() has cleared.
  if (how == "paste text") QGuiApplication::clipboard()->setText("Turn 3: W F P");
  if (how == "paste page") QGuiApplication::clipboard()->setText(Duel812Page("\n"));
  if (how.startsWith("paste")) app->mainFrame->Action(kr::cmd::ID_EDIT_PASTE)->trigger();
  if (how == "drop missing") {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(missing)});
    // A QVERIFY inside the lambda leaves only the lambda, so the outer one is needed to check the
    // result of the whole read.
    QVERIFY(ReadingPageFile(*app->mainFrame, [&] {
      QVERIFY(Drop(data, Panel().mapTo(app->mainFrame, QPoint(30, 30))));
    }));
  }
  if (how == "open missing") QVERIFY(OpenedPageFile(*app->mainFrame, missing));

  // Exactly one report for each import: none would leave the owner uninformed, and a second would
  // announce the same page twice. This check also protects the calls to front() below.
  QCOMPARE(heard.size(), std::size_t{1});
  QCOMPARE(int(heard.front().unread), unread);
  QCOMPARE(heard.front().Changes(), changes);
}

// These tests use widgets, so the main function has to create a full QApplication.
QTEST_MAIN(TestPaste)
#include "test_paste.moc"
