/*
 * Drives a started CToolApp through its main frame: commands are triggered as actions, toolbar
 * clicks, key presses or mouse moves, and the results are read back from titles, menus, panes and
 * the panel's lists. Test functions with a _data partner run once per row of its table. Qt Test
 * calls init() before and cleanup() after every such run, so a test may leave toggles, books and
 * histories changed. Expected spell lists are computed with the kr matching functions from the
 * application's current book. Where the surroundings matter, as with lock keys and opened
 * addresses, a test puts in its own reader or handler and takes it out again before its local
 * variables end.
 */
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <memory>
#include <optional>
#include <string>

#include "clipboard_follower.h"
#include "command_ids.h"
#include "kr/battle_import.h"
#include "kr/builtin_books.h"
#include "kr/matching.h"
#include "kr/version.h"
#include "spell_book_dlg.h"
#include "ui_test_support.h"
#include "user_guide.h"

using namespace kr::cmd;

namespace {

// Receives the addresses that the program asks the desktop to open.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // In order of arrival. The help test expects exactly one entry, so a second opening of the same
  // address would show up too.
  QList<QUrl> opened;
 public slots:
  // QDesktopServices calls this by the name "Open" given to setUrlHandler, so renaming it, or
  // making it no slot, breaks the handler without a compile error.
  void Open(const QUrl& url) { opened << url; }
};

}  // namespace

class TestMainFrame : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test finds these slots by name through the meta-object: init and cleanup have a fixed
  // meaning, and a table function must be called like its test with "_data" added.
  void init();
  void cleanup();

  void startUpState();
  void menusAndToolbarFromTheTables();
  void promptsAndTooltips_data();
  void promptsAndTooltips();
  void bookSelection_data();
  void bookSelection();
  void customBookMarksNoBook();
  void bookNameInCaptions_data();
  void bookNameInCaptions();
  void toggles_data();
  void toggles();
  void hidingBarsGivesRoomToPanel_data();
  void hidingBarsGivesRoomToPanel();
  void acceleratorsInFocusedControls_data();
  void acceleratorsInFocusedControls();
  void frameFocusGoesToPanel();
  void statusBarShowsPromptsOrReady();
  void lockKeyIndicators_data();
  void lockKeyIndicators();
  void lockKeysReadOnlyWhenTheyCanChange();
  void helpAddress_data();
  void helpAddress();
  void helpCommandOpensWhatThisBuildHas();
  void helpWithoutBrowserSaysSo();
  void alwaysOnTopKeepsTheWindow();
  void exitClosesWindow();

 private:
  CMainFrame& Frame() { return fixture.Frame(); }
  CSpellPanel& Panel() { return fixture.Panel(); }
  // Callers use the result without a check, so an id without an action ends the whole run here
  // instead of crashing later on a null pointer.
  QAction* Action(std::uint32_t id) {
    QAction* action = Frame().Action(id);
    if (!action) qFatal("no action for command %u", unsigned(id));
    return action;
  }
  // Gives null for a command that has no toolbar button: widgetForAction finds nothing, and
  // qobject_cast passes the null on. promptsAndTooltips relies on this.
  QToolButton* Button(std::uint32_t id) {
    return qobject_cast<QToolButton*>(Frame().toolBar->widgetForAction(Action(id)));
  }
  // The Spell Book commands that carry the radio mark.
  QList<std::uint32_t> MarkedBooks();

  // Frame() and Panel() go through the fixture, so they may be used only between init() and
  // cleanup().
  AppFixture fixture;
};

// A failed QVERIFY in init() makes Qt Test leave out the test function that would follow, so the
// tests can count on a started application.
void TestMainFrame::init() { QVERIFY(fixture.Start()); }

void TestMainFrame::cleanup() { fixture.Stop(); }

// Starts from one book's action to reach the group that holds them all. The result is a list, so
// that no mark (a custom book) and more than one mark can both be told from the right single mark.
QList<std::uint32_t> TestMainFrame::MarkedBooks() {
  QList<std::uint32_t> marked;
  for (QAction* item : Action(ID_BOOK_STANDARD)->actionGroup()->actions())
    if (item->isChecked()) marked << CommandId(*item);
  return marked;
}

void TestMainFrame::startUpState() {
  QCOMPARE(Frame().windowTitle(), QString("kr - KR Standard spell book"));
  // 640 by 400 in the layout's units; test_startup_size holds them against the font.
  QCOMPARE(Frame().frameGeometry().size(), Panel().ScaledSize(QSize(640, 400)));
  QVERIFY(!Frame().windowIcon().isNull());
  QCOMPARE(Frame().centralWidget(), &Panel());
  QCOMPARE(MarkedBooks(), QList<std::uint32_t>{ID_BOOK_STANDARD});
  // A radio mark: the four books in one exclusive group.
  QActionGroup* books = Action(ID_BOOK_STANDARD)->actionGroup();
  QVERIFY(books && books->isExclusive());
  // One item per built-in book, in their order, and no other action selects a book.
  QStringList bookItems;
  for (QAction* item : books->actions())
    bookItems << (BookOf(*item) ? QString::fromUtf8(BookOf(*item)->name.data()) : item->text());
  QStringList builtIn;
  for (const kr::BuiltInBookInfo& book : kr::kBuiltInBooks)
    builtIn << QString::fromUtf8(book.name.data(), qsizetype(book.name.size()));
  QCOMPARE(bookItems, builtIn);
  for (QAction* action : Frame().findChildren<QAction*>())
    if (action->actionGroup() != books) QVERIFY2(!BookOf(*action), qPrintable(action->text()));
  // These two have a toolbar button besides the menu item, so the button's state is checked as
  // well. The toggles after them are menu items without a button.
  for (const std::uint32_t toggle : {ID_VIEW_GESTURECOUNT, ID_VIEW_FINISHED}) {
    QVERIFY(Action(toggle)->isCheckable());
    QVERIFY(!Action(toggle)->isChecked());
    QVERIFY(!Button(toggle)->isChecked());
  }
  for (const std::uint32_t toggle :
       {ID_VIEW_OTHER_WIZARDS, ID_VIEW_FOLLOW_CLIPBOARD, ID_VIEW_ALWAYS_ON_TOP}) {
    QVERIFY(Action(toggle)->isCheckable());
    QVERIFY(!Action(toggle)->isChecked());
  }
  QVERIFY(!Frame().clipboardFollower->IsOn());
  QVERIFY(Frame().otherWizardsDock->isHidden());
  QVERIFY(!(Frame().windowFlags() & Qt::WindowStaysOnTopHint));
  QVERIFY(Action(ID_VIEW_TOOLBAR)->isChecked());
  QVERIFY(Action(ID_VIEW_STATUS_BAR)->isChecked());
  QCOMPARE(Frame().toolBarArea(Frame().toolBar), Qt::TopToolBarArea);
  QVERIFY(Frame().toolBar->isMovable() && Frame().toolBar->isFloatable());
  QCOMPARE(Frame().toolBar->allowedAreas(), Qt::AllToolBarAreas);

  QCOMPARE(Panel().leftHistoryEdit->text(), QString("B"));
  QCOMPARE(Panel().rightHistoryEdit->text(), QString("B"));
  QVERIFY(ShowsIcon(Panel().statusIcon, Panel().okIcon));
  QVERIFY(!Panel().showFinished && !Panel().showGestureCount);
  // Both hands start with the single gesture B, so the list expected at the start is what the
  // matching functions find for B against B.
  const kr::CSpellMatchList next =
      kr::FindSpellsInProgress(*fixture.app->currentSpellBook, "B", "B");
  QCOMPARE(ShownText(Panel().leftNextList), ExpectedText(*fixture.app->currentSpellBook, next));
  QCOMPARE(Panel().leftFinishedList->toPlainText(), QString());
  QVERIFY(Frame().messagePane->isVisible());
  QCOMPARE(Frame().messagePane->text(), QString("Ready"));
}

void TestMainFrame::menusAndToolbarFromTheTables() {
  QStringList menus;
  for (QAction* menu : Frame().menuBar()->actions()) menus << menu->text();
  QCOMPARE(menus, QStringList({"&File", "&Edit", "&View", "&Spell Book", "&Help"}));

  // The texts of one menu by its position in the menu bar, with "-" for a separator, so that the
  // order and the grouping are compared along with the words.
  const auto items = [&](int menu) {
    QStringList texts;
    for (QAction* item : Frame().menuBar()->actions()[menu]->menu()->actions())
      texts << (item->isSeparator() ? QString("-") : item->text());
    return texts;
  };
  // Qt shows what follows the tab in an item's text as its shortcut, so the key names here are
  // part of the text.
  QCOMPARE(items(0), QStringList({"E&xit", "&Open...\tCtrl+O", "&Print"}));
  QCOMPARE(items(1), QStringList({"&Paste\tCtrl+V"}));
  QCOMPARE(items(2),
           QStringList({"&Gesture Count", "&Finished Spells", "-", "&Toolbar", "&Status Bar", "-",
                        "Other &Wizards", "Follow &Clipboard", "Always on To&p"}));
  QCOMPARE(items(3), QStringList({"KR &Standard", "KR &Classic", "KR &NoMonsters", "&Hexbinders",
                                  "-", "Show Spell &Book"}));
  QCOMPARE(items(4), QStringList({"&About", "&Help (remote)"}));

  // One action per command: the menu item, the button and the keys are the same object.
  QCOMPARE(Frame().menuBar()->actions()[1]->menu()->actions()[0], Action(ID_EDIT_PASTE));
  // Command ids in toolbar order, with 0 for a separator.
  QList<int> toolbar;
  for (QAction* button : Frame().toolBar->actions())
    toolbar << (button->isSeparator() ? 0 : int(CommandId(*button)));
  QCOMPARE(toolbar, QList<int>({ID_EDIT_PASTE, 0, ID_FILE_PRINT, 0, ID_VIEW_GESTURECOUNT,
                                ID_VIEW_FINISHED, 0, ID_SHOW_SPELLBOOK, 0, ID_APP_ABOUT}));
  for (QAction* button : Frame().toolBar->actions())
    if (!button->isSeparator()) QVERIFY(!button->icon().isNull());
}

void TestMainFrame::promptsAndTooltips_data() {
  QTest::addColumn<uint>("id");
  QTest::addColumn<QString>("prompt");
  QTest::addColumn<QString>("tooltip");  // empty: no toolbar button

  QTest::newRow("Paste") << uint(ID_EDIT_PASTE) << "Insert Clipboard contents"
                         << "Paste";
  QTest::newRow("Print") << uint(ID_FILE_PRINT) << "Print spells"
                         << "Print";
  QTest::newRow("Gesture Count") << uint(ID_VIEW_GESTURECOUNT) << "Show or hide the gesture count"
                                 << "Gesture Count";
  QTest::newRow("Finished Spells") << uint(ID_VIEW_FINISHED) << "Show or hide finished spells"
                                   << "Finished Spells";
  QTest::newRow("Show Spell Book") << uint(ID_SHOW_SPELLBOOK) << "Show the current spell book"
                                   << "Show Spell Book";
  QTest::newRow("About") << uint(ID_APP_ABOUT)
                         << "Display program information, version number and copyright"
                         << "About";
  QTest::newRow("Exit") << uint(ID_APP_EXIT) << "Quit the application"
                        << "";
  QTest::newRow("Open") << uint(ID_FILE_OPEN) << "Open a saved battle page"
                        << "";
  QTest::newRow("Help") << uint(ID_HELP_REMOTE) << "Open help file (remote!)"
                        << "";
  QTest::newRow("Toolbar") << uint(ID_VIEW_TOOLBAR) << "Show or hide the toolbar"
                           << "";
  QTest::newRow("Hexbinders") << uint(ID_BOOK_HEXBINDERS) << "Use the Hexbinders spell book"
                              << "";
  QTest::newRow("Other Wizards") << uint(ID_VIEW_OTHER_WIZARDS)
                                 << "Show the other wizards on the battle page"
                                 << "";
  QTest::newRow("Follow Clipboard")
      << uint(ID_VIEW_FOLLOW_CLIPBOARD) << "Import each battle page copied to the clipboard"
      << "";
  QTest::newRow("Always on Top") << uint(ID_VIEW_ALWAYS_ON_TOP)
                                 << "Keep the window above all other windows"
                                 << "";
}

void TestMainFrame::promptsAndTooltips() {
  QFETCH(uint, id);
  QFETCH(QString, prompt);
  QFETCH(QString, tooltip);

  QCOMPARE(Action(id)->statusTip(), prompt);
  // An empty tooltip column stands for "not on the toolbar", so here the button must be missing.
  // Otherwise the button must show the same prompt as the action.
  if (tooltip.isEmpty()) {
    QVERIFY(!Button(id));
  } else {
    QVERIFY(Button(id));
    QCOMPARE(Button(id)->toolTip(), tooltip);
    QCOMPARE(Button(id)->statusTip(), prompt);
  }
}

void TestMainFrame::bookSelection_data() {
  QTest::addColumn<uint>("id");
  QTest::addColumn<QString>("title");
  QTest::newRow("KR Classic") << uint(ID_BOOK_CLASSIC) << "kr - KR Classic spell book";
  QTest::newRow("KR NoMonsters") << uint(ID_BOOK_NOMONSTERS) << "kr - KR NoMonsters spell book";
  QTest::newRow("Hexbinders") << uint(ID_BOOK_HEXBINDERS) << "kr - Hexbinders spell book";
  // This book is already current at the start, so the row checks that choosing it again still
  // replaces the book object.
  QTest::newRow("KR Standard again") << uint(ID_BOOK_STANDARD) << "kr - KR Standard spell book";
}

void TestMainFrame::bookSelection() {
  QFETCH(uint, id);
  QFETCH(QString, title);

  // The finished lists have no size until this toggle is on, as toggles() checks for the left one.
  Action(ID_VIEW_FINISHED)->trigger();
  Panel().leftHistoryEdit->setText("BWFPSD");
  Panel().rightHistoryEdit->setText("BSSDcw");
  const kr::CSpellBook* before = fixture.app->currentSpellBook.get();

  Action(id)->trigger();

  QCOMPARE(Frame().windowTitle(), title);
  QCOMPARE(MarkedBooks(), QList<std::uint32_t>{id});
  // Always a fresh copy, even of the book that was current.
  QVERIFY(fixture.app->currentSpellBook.get() != before);
  const kr::CSpellBook& book = *fixture.app->currentSpellBook;
  // The hand whose list is shown comes first and the other hand second, so the arguments change
  // places for the right hand's lists.
  QCOMPARE(ShownText(Panel().leftNextList),
           ExpectedText(book, kr::FindSpellsInProgress(book, "BWFPSD", "BSSDcw")));
  QCOMPARE(ShownText(Panel().rightNextList),
           ExpectedText(book, kr::FindSpellsInProgress(book, "BSSDcw", "BWFPSD")));
  QCOMPARE(ShownText(Panel().rightFinishedList),
           ExpectedText(book, kr::FindFinishedSpells(book, "BSSDcw", "BWFPSD")));
}

void TestMainFrame::customBookMarksNoBook() {
  // The callback supplies the gestures and name of each spell by index; with a count of 1 the book
  // holds just "SD". After the gesture S that spell is the whole list.
  fixture.app->SelectSpellBook(kr::CreateCustomBook("812", 1, [](std::size_t) {
    return kr::SpellTexts{"SD", "Magic Missile"};
  }));
  QCOMPARE(Frame().windowTitle(), QString("kr - Custom (#812) spell book"));
  QCOMPARE(MarkedBooks(), QList<std::uint32_t>{});
  Panel().leftHistoryEdit->setText("S");
  QCOMPARE(Panel().leftNextList->toPlainText(), QString("1: S D - Magic Missile\n"));

  // A book with a built-in book's name but different case is no built-in book.
  fixture.app->SelectSpellBook(
      std::make_unique<kr::CSpellBook>(kr::CSpellBook::Builder("KR standard").Build()));
  QCOMPARE(MarkedBooks(), QList<std::uint32_t>{});

  // Choosing a built-in book must bring the mark back after a time in which no action of the
  // exclusive group was checked.
  Action(ID_BOOK_NOMONSTERS)->trigger();
  QCOMPARE(MarkedBooks(), QList<std::uint32_t>{ID_BOOK_NOMONSTERS});
}

void TestMainFrame::bookNameInCaptions_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("shown");  // the name as the captions show it

  const QString ellipsis(QChar(0x2026));
  // This character tells apart a cut by characters, by UTF-16 units and by bytes, which would each
  // fall in a different place.
  const QString clef = QString::fromUtf8("\U0001D11E");  // two UTF-16 units, four UTF-8 bytes
  QTest::newRow("short name") << "Custom (#812)"
                              << "Custom (#812)";
  QTest::newRow("[*] is no modified mark") << "Custom (#[*]12)"
                                           << "Custom (#[*]12)";
  // Qt takes "[*]" in a window title as the place of the modified mark and shows a doubled one as
  // a single literal. Handed over as it is, this name would lose a part; both must appear.
  QTest::newRow("[*] twice and at the ends") << "[*][*] x [*"
                                             << "[*][*] x [*";
  // The limit from both sides: 200 characters stay as they are, 201 become the first 200 and an
  // ellipsis. The ellipsis comes on top of the limit, so a cut name is 201 characters long.
  QTest::newRow("200 characters stay whole") << QString(200, 'a') << QString(200, 'a');
  QTest::newRow("201 characters are cut") << QString(201, 'a') << QString(200, 'a') + ellipsis;
  // "Custom (#" takes 9 of the 200 characters, which leaves room for 191 digits. The closing
  // parenthesis falls to the cut.
  QTest::newRow("a million digits") << "Custom (#" + QString(1000000, '7') + ")"
                                    << "Custom (#" + QString(191, '7') + ellipsis;
  QTest::newRow("three-byte characters")
      << QString(300, QChar(0x4E2D)) << QString(200, QChar(0x4E2D)) + ellipsis;
  // 300 of these are 600 UTF-16 units. The 200 that stay are 400 units, so a limit counted in
  // QString's own length would cut too early.
  QTest::newRow("surrogate pairs") << clef.repeated(300) << clef.repeated(200) + ellipsis;
  // One byte ahead of four-byte characters: a cut by bytes would split one.
  QTest::newRow("shifted four-byte characters")
      << "a" + clef.repeated(300) << "a" + clef.repeated(199) + ellipsis;
  // 199 letters and the "[" fill the 200 characters. A lone "[" is left and must show plainly, so
  // doubling the "[*]" for Qt has to come after the cut, not before it.
  QTest::newRow("[*] across the cut")
      << QString(199, 'a') + "[*]" << QString(199, 'a') + "[" + ellipsis;
}

// The frame's title and the spell book dialog's caption, as the window system gets them.
void TestMainFrame::bookNameInCaptions() {
  QFETCH(QString, name);
  QFETCH(QString, shown);

  // The name goes into the book as UTF-8 and must come back from it uncut, as checked below: the
  // shortening belongs to the captions alone.
  kr::CSpellBook::Builder book(name.toStdString());
  book.AddSpell("SD", "Magic Missile");
  book.AddSpell("WFP", "Cause Light Wounds");
  fixture.app->SelectSpellBook(std::make_unique<kr::CSpellBook>(book.Build()));
  // A modified window must not turn a "[*]" of the name into its mark either.
  const bool marked = name.contains("[*]");
  // Qt warns when a window whose title has no "[*]" is set modified, so the state is set just for
  // the names that contain one.
  Frame().setWindowModified(marked);

  // The native window's title is the text after Qt has dealt with "[*]". windowTitle() would give
  // the text before that step and hide a wrong mark.
  QCOMPARE(Frame().windowHandle()->title(), "kr - " + shown + " spell book");
  QCOMPARE(fixture.app->currentSpellBook->name(), name.toStdString());

  CSpellBookDlg dlg(*fixture.app->currentSpellBook, &Frame());
  dlg.setWindowModified(marked);
  // The dialog must be shown before its caption can be read, since a widget has no window handle
  // until its native window is created.
  dlg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  QCOMPARE(dlg.windowHandle()->title(), shown + " spell book");
  QCOMPARE(dlg.findChild<QPlainTextEdit*>()->toPlainText(),
           QString("SD - Magic Missile\nWFP - Cause Light Wounds"));
}

void TestMainFrame::toggles_data() {
  QTest::addColumn<uint>("id");
  QTest::newRow("Gesture Count") << uint(ID_VIEW_GESTURECOUNT);
  QTest::newRow("Finished Spells") << uint(ID_VIEW_FINISHED);
}

void TestMainFrame::toggles() {
  QFETCH(uint, id);
  const bool gestureCount = id == ID_VIEW_GESTURECOUNT;
  // The gesture count appears in the status line, the finished spells in a list of their own. Both
  // sit above the list of next spells, which has to move down for them.
  QWidget* shown = gestureCount ? static_cast<QWidget*>(Panel().leftStatusLine)
                                : static_cast<QWidget*>(Panel().leftFinishedList);
  // Serves both rows: four gestures for the count, and the ending WFP completes Cause Light Wounds
  // for the finished list.
  Panel().leftHistoryEdit->setText("BWFP");
  const QRect start = Panel().leftNextList->geometry();
  QCOMPARE(shown->size(), QSize(0, 0));

  Action(id)->trigger();
  QVERIFY(Action(id)->isChecked());
  QVERIFY(Button(id)->isChecked());
  QCOMPARE(gestureCount ? Panel().showGestureCount : Panel().showFinished, true);
  QVERIFY(shown->width() > 0 && shown->height() > 0);
  QVERIFY(Panel().leftNextList->geometry().top() > start.top());
  if (gestureCount)
    QCOMPARE(Panel().leftStatusLine->text(), QString("Left Hand: 4 gestures"));
  else
    QVERIFY(Panel().leftFinishedList->toPlainText().contains("Cause Light Wounds"));

  // The toolbar button is the same command.
  Button(id)->click();
  QVERIFY(!Action(id)->isChecked());
  QVERIFY(!Button(id)->isChecked());
  QCOMPARE(shown->size(), QSize(0, 0));
  // The whole rectangle is compared, not just its top, so switching on and off again must leave no
  // drift in the layout.
  QCOMPARE(Panel().leftNextList->geometry(), start);
}

void TestMainFrame::hidingBarsGivesRoomToPanel_data() {
  QTest::addColumn<uint>("id");
  QTest::newRow("toolbar") << uint(ID_VIEW_TOOLBAR);
  QTest::newRow("status bar") << uint(ID_VIEW_STATUS_BAR);
}

// Each bar is hidden and shown again. The panel must gain at least the bar's height and then
// return to its exact old height, while the spell list keeps its distance of 10 pixels from the
// panel's bottom edge.
void TestMainFrame::hidingBarsGivesRoomToPanel() {
  QFETCH(uint, id);
  QWidget* bar = id == ID_VIEW_TOOLBAR ? static_cast<QWidget*>(Frame().toolBar)
                                       : static_cast<QWidget*>(Frame().statusBar());
  // Both heights have to be taken before the bar is hidden, as they are the measure for what the
  // panel gains.
  const int panelHeight = Panel().height();
  const int barHeight = bar->height();
  // Measured anew at every call, since the panel's size changes in between. If the panel's
  // contents end at 299 and the list at 289, the margin is 10.
  const auto bottomMargin = [&] {
    return Panel().contentsRect().bottom() - Panel().leftNextList->geometry().bottom();
  };
  QCOMPARE(bottomMargin(), 10);

  Action(id)->trigger();
  QVERIFY(bar->isHidden());
  QVERIFY(!Action(id)->isChecked());
  // The main window may lay itself out later from the event loop, so the new height is waited for
  // instead of read at once.
  QTRY_VERIFY(Panel().height() >= panelHeight + barHeight);
  QCOMPARE(bottomMargin(), 10);

  Action(id)->trigger();
  QVERIFY(!bar->isHidden());
  QVERIFY(Action(id)->isChecked());
  QTRY_COMPARE(Panel().height(), panelHeight);
  QCOMPARE(bottomMargin(), 10);
}

void TestMainFrame::acceleratorsInFocusedControls_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("pastes");

  // The two paste shortcuts come first; the others are keys that a Qt text field or a window
  // system may act on by itself, which here must have no effect.
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool pastes;
  } keys[] = {
      {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, true},
      {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, true},
      {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, false},
      {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, false},
      {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, false},
      {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, false},
      {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, false},
      {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, false},
      {"F6", Qt::Key_F6, Qt::NoModifier, false},
      {"Shift+F6", Qt::Key_F6, Qt::ShiftModifier, false},
  };
  // Three controls times ten keys make 30 rows, named like "Ctrl+V in leftHistoryEdit". The
  // controls are given by object name, which the test looks up in the panel.
  for (const char* control : {"leftHistoryEdit", "rightHistoryEdit", "leftNextList"})
    for (const auto& k : keys)
      QTest::addRow("%s in %s", k.name, control)
          << control << int(k.key) << int(k.modifiers) << k.pastes;
}

// Real key presses into a focused control: Paste runs and nothing is inserted; the other
// keys of the table do nothing at all (no copy, cut, undo or focus change).
void TestMainFrame::acceleratorsInFocusedControls() {
  QFETCH(QString, control);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, pastes);

  Panel().leftHistoryEdit->setText("BWF");
  Panel().rightHistoryEdit->setText("BSS");
  QWidget* target = Panel().findChild<QWidget*>(control);
  target->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), target);
  auto* field = qobject_cast<QLineEdit*>(target);
  if (field) {
    // One typed key gives the undo stack something to undo; then everything is selected.
    QTest::keyClick(field, Qt::Key_End);
    // Turns BWF into BWFP, or BSS into BSSP, in the field under test. An undo that got through
    // would take the P away again.
    QTest::keyClick(field, Qt::Key_P);
    field->selectAll();
  } else {
    // Selects the list's text, so that a copy that got through would replace the clipboard's
    // contents.
    static_cast<CSpellList*>(target)->selectAll();
  }
  // Read after the typed key, so the added P is part of what has to stay.
  const QString left = Panel().leftHistoryEdit->text();
  const QString right = Panel().rightHistoryEdit->text();
  // The histories must stay the same even when Paste runs. If the field pasted by itself, this
  // text would replace its selected contents.
  const QString clipboardText = QStringLiteral("line one\nline two");
  QGuiApplication::clipboard()->setText(clipboardText);
  // Watches the one action behind the menu item, the button and the keys, so the count shows that
  // the key reached the command, and reached it just once.
  QSignalSpy paste(Action(ID_EDIT_PASTE), &QAction::triggered);

  QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

  QCOMPARE(paste.count(), pastes ? 1 : 0);
  QCOMPARE(Panel().leftHistoryEdit->text(), left);
  QCOMPARE(Panel().rightHistoryEdit->text(), right);
  QCOMPARE(QGuiApplication::clipboard()->text(), clipboardText);
  QCOMPARE(QApplication::focusWidget(), target);
}

// Focus starts in a history field, so the panel can get it only through the frame. Focus left on
// the frame itself would fail the test.
void TestMainFrame::frameFocusGoesToPanel() {
  Panel().rightHistoryEdit->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), Panel().rightHistoryEdit);
  Frame().setFocus(Qt::OtherFocusReason);
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&Panel()));
}

void TestMainFrame::statusBarShowsPromptsOrReady() {
  QStatusBar* bar = Frame().statusBar();
  QToolButton* print = Button(ID_FILE_PRINT);
  // Moving the mouse over the button makes Qt show its status tip as a temporary message.
  // QStatusBar hides its ordinary widgets meanwhile, so the message pane must be gone until the
  // message ends.
  QTest::mouseMove(print, print->rect().center());
  QTRY_COMPARE(bar->currentMessage(), QString("Print spells"));
  QVERIFY(!Frame().messagePane->isVisible());

  QTest::mouseMove(&Panel(), Panel().rect().center());
  QTRY_COMPARE(bar->currentMessage(), QString());
  QVERIFY(Frame().messagePane->isVisible());
  QCOMPARE(Frame().messagePane->text(), QString("Ready"));

  // A highlighted menu item shows its prompt, until the menu closes.
  QMenu* help = Frame().menuBar()->actions()[4]->menu();
  // Making the item active opens the Help menu, the fifth in the bar. The test then highlights an
  // entry directly, without depending on where the mouse is.
  Frame().menuBar()->setActiveAction(Frame().menuBar()->actions()[4]);
  QTRY_VERIFY(help->isVisible());
  help->setActiveAction(Action(ID_HELP_REMOTE));
  QTRY_COMPARE(bar->currentMessage(), QString("Open help file (remote!)"));
  help->close();
  Frame().menuBar()->setActiveAction(nullptr);
  QTRY_COMPARE(bar->currentMessage(), QString());
  QVERIFY(Frame().messagePane->isVisible());
}

void TestMainFrame::lockKeyIndicators_data() {
  QTest::addColumn<int>("key");
  // When false, the reader returns no state at all. The three columns after it are then unused,
  // and the panes must be blank even after all had been on.
  QTest::addColumn<bool>("readable");
  QTest::addColumn<bool>("caps");
  QTest::addColumn<bool>("num");
  QTest::addColumn<bool>("scroll");
  QTest::addColumn<QStringList>("panes");

  const int caps = Qt::Key_CapsLock;
  QTest::newRow("all off") << caps << true << false << false << false << QStringList{"", "", ""};
  QTest::newRow("caps") << caps << true << true << false << false << QStringList{"CAP", "", ""};
  // One lock key must refresh all three panes: pressing Num Lock here also has to clear CAP, left
  // from the first reading, and keep SCRL.
  QTest::newRow("num and scroll, by Num Lock")
      << int(Qt::Key_NumLock) << true << false << true << true << QStringList{"", "NUM", "SCRL"};
  QTest::newRow("all on, by Scroll Lock") << int(Qt::Key_ScrollLock) << true << true << true << true
                                          << QStringList{"CAP", "NUM", "SCRL"};
  QTest::newRow("unreadable") << caps << false << true << true << true << QStringList{"", "", ""};
}

void TestMainFrame::lockKeyIndicators() {
  QFETCH(int, key);
  QFETCH(bool, readable);
  QFETCH(bool, caps);
  QFETCH(bool, num);
  QFETCH(bool, scroll);
  QFETCH(QStringList, panes);

  // Everything on first, so that each row must change what is shown.
  std::optional<LockKeyState> state = LockKeyState{true, true, true};
  // The reader refers to the local state, so the assignment below changes what the next reading
  // returns without setting a new reader.
  Frame().readLockKeys = [&state] { return state; };
  QTest::keyClick(Frame().windowHandle(), Qt::Key_CapsLock);
  QCOMPARE(Frame().capsPane->text(), QString("CAP"));

  state = readable ? std::optional<LockKeyState>(LockKeyState{caps, num, scroll}) : std::nullopt;
  QTest::keyClick(Frame().windowHandle(), Qt::Key(key));
  QCOMPARE(
      (QStringList{Frame().capsPane->text(), Frame().numPane->text(), Frame().scrollPane->text()}),
      panes);
  // The reader refers to a variable of this function, so it is taken out before that variable
  // ends.
  Frame().readLockKeys = nullptr;
}

// Reading the lock keys asks the window system, so it happens only when they can have changed:
// a lock key pressed or released, and the window activated after working elsewhere.
void TestMainFrame::lockKeysReadOnlyWhenTheyCanChange() {
  int reads = 0;
  LockKeyState state;
  Frame().readLockKeys = [&] {
    ++reads;
    return std::optional<LockKeyState>(state);
  };
  Panel().leftHistoryEdit->setFocus();
  // Ordinary keys and plain modifiers must not cause a reading, although Shift and Control are
  // modifiers like the lock keys.
  for (const Qt::Key key : {Qt::Key_W, Qt::Key_Shift, Qt::Key_Control, Qt::Key_Backspace})
    QTest::keyClick(Frame().windowHandle(), key);
  QCOMPARE(reads, 0);
  QTest::keyClick(Frame().windowHandle(), Qt::Key_NumLock);
  // keyClick sends a press and a release, and each of them reads the state once.
  QCOMPARE(reads, 2);

  // Caps Lock turned on while another window has the keyboard shows on coming back.
  QWidget elsewhere;
  elsewhere.show();
  // The frame must first really lose the activation; without that wait, giving it back might
  // change nothing and cause no reading.
  QApplication::setActiveWindow(&elsewhere);
  QTRY_VERIFY(!Frame().isActiveWindow());
  // Changed while the frame is inactive and without any key sent to it, so only the activation
  // that follows can bring CAP into the pane.
  state.caps = true;
  QApplication::setActiveWindow(&Frame());
  QTRY_COMPARE(Frame().capsPane->text(), QString("CAP"));
  Frame().readLockKeys = nullptr;
}

// What the help command opens: the web page of a real host; for the placeholder host, a build
// without one, the user guide, and nothing without a guide.
void TestMainFrame::helpAddress_data() {
  QTest::addColumn<QString>("host");
  QTest::addColumn<QString>("guide");
  QTest::addColumn<QUrl>("address");
  // Nothing in the test creates this file, so the address has to be chosen from the host and the
  // path given, not from what is on the disk. An empty path stands for a build without a guide.
  const QString guide = QDir::cleanPath(QDir::temp().filePath("share/kr/help/kr.html"));
  const QUrl file = QUrl::fromLocalFile(guide);
  const QUrl web("https://kr.brightmoor-tools.org/kr/kr.html");
  QTest::newRow("a real host") << "kr.brightmoor-tools.org" << guide << web;
  QTest::newRow("a real host, no guide") << "kr.brightmoor-tools.org" << QString() << web;
  // Contains "example" but does not have it as its last label, so a search for the word anywhere
  // in the host would wrongly choose the guide.
  QTest::newRow("a host named like the placeholder")
      << "myexample.org" << guide << QUrl("https://myexample.org/kr/kr.html");
  QTest::newRow("the placeholder") << "kr.brightmoor-tools.example" << guide << file;
  QTest::newRow("the placeholder, in capitals") << "KR.EXAMPLE" << guide << file;
  // The top-level names "invalid" and "example" are both reserved and belong to no real host, so
  // both lead to the guide.
  QTest::newRow("a host that never resolves") << "kr.invalid" << guide << file;
  QTest::newRow("the bare reserved name") << "example" << guide << file;
  // With neither a real host nor a guide the address is empty, which helpWithoutBrowserSaysSo()
  // takes as its reason to skip.
  QTest::newRow("the placeholder, no guide") << "kr.example" << QString() << QUrl();
}

void TestMainFrame::helpAddress() {
  QFETCH(QString, host);
  QFETCH(QString, guide);
  QFETCH(QUrl, address);
  QCOMPARE(HelpAddressFor(host, guide), address);
}

// The command itself, through the desktop's URL handlers: this build's host, or its guide,
// which exists.
void TestMainFrame::helpCommandOpensWhatThisBuildHas() {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler("https", &catcher, "Open");
  QDesktopServices::setUrlHandler("file", &catcher, "Open");
  Action(ID_HELP_REMOTE)->trigger();
  // Both handlers go before the first check. A failing check returns from the function at once and
  // would otherwise leave them registered for a catcher that no longer exists.
  QDesktopServices::unsetUrlHandler("https");
  QDesktopServices::unsetUrlHandler("file");

  QCOMPARE(catcher.opened.size(), qsizetype(1));
  const QUrl opened = catcher.opened.front();
  // The expected address depends on the host the program was built with. The macro is a string
  // literal, so it joins the other parts of the web address at compile time.
  if (IsRealHelpHost(QStringLiteral(KR_HELP_HOST))) {
    QCOMPARE(opened, QUrl("https://" KR_HELP_HOST "/kr/kr.html"));
  } else {
    QVERIFY2(opened.isLocalFile(), qPrintable(opened.toString()));
    QCOMPARE(QFileInfo(opened.toLocalFile()).fileName(), QString("kr.html"));
    QVERIFY2(QFileInfo(opened.toLocalFile()).isFile(), qPrintable(opened.toString()));
    // The guide shows its screenshot from beside it.
    QVERIFY(QFileInfo(QFileInfo(opened.toLocalFile()).dir(), "screenshot.png").isFile());
  }
  // No message of any kind: the frame is the only window.
  for (QWidget* window : QApplication::topLevelWidgets())
    QVERIFY(!window->isVisible() || window == &Frame());
  // The pane is where a failure to open would be reported, so "Ready" shows that the opening
  // counted as a success.
  QCOMPARE(Frame().messagePane->text(), QString("Ready"));
}

// Where no browser can be started (the offscreen platform starts none), the message pane says
// so, with what it was to open; no other window appears.
void TestMainFrame::helpWithoutBrowserSaysSo() {
  const QUrl address = CMainFrame::HelpAddress();
  if (address.isEmpty()) QSKIP("this build names no web page and has no user guide");
  Action(ID_HELP_REMOTE)->trigger();
  // The message names a local guide by its path with the platform's separators, and a web page by
  // its full address.
  const QString opened =
      address.isLocalFile() ? QDir::toNativeSeparators(address.toLocalFile()) : address.toString();
  QCOMPARE(Frame().messagePane->text(), "No web browser could be started to open " + opened);
  for (QWidget* window : QApplication::topLevelWidgets())
    QVERIFY(!window->isVisible() || window == &Frame());
}

// The window stays above the others while the item is on, and keeps its place, its size and
// its native window through each change.
void TestMainFrame::alwaysOnTopKeepsTheWindow() {
  QWindow* native = Frame().windowHandle();
  QVERIFY(native);
  Frame().move(40, 30);
  // The window system may carry out the move later, so the test waits for it. Otherwise the
  // rectangle kept below could still be the old one.
  QTRY_COMPARE(Frame().pos(), QPoint(40, 30));
  const QRect before = Frame().frameGeometry();
  // Changing a widget's window flags through setWindowFlags hides it. Hiding and showing again
  // would both emit this signal, so a count of 0 at the end rules out even a short flicker.
  QSignalSpy hidden(native, &QWindow::visibleChanged);
  // The values are the states expected after each trigger, since the action toggles: off at the
  // start, then on, off and on again.
  for (const bool on : {true, false, true}) {
    Action(ID_VIEW_ALWAYS_ON_TOP)->trigger();
    QCOMPARE(Action(ID_VIEW_ALWAYS_ON_TOP)->isChecked(), on);
    QCOMPARE(bool(Frame().windowFlags() & Qt::WindowStaysOnTopHint), on);
    // The widget and its native window keep separate flags. Both must agree, or the widget would
    // claim a state that the window system was not told of.
    QCOMPARE(bool(native->flags() & Qt::WindowStaysOnTopHint), on);
    QCOMPARE(Frame().windowHandle(), native);
    QVERIFY(Frame().isVisible());
    QCOMPARE(Frame().frameGeometry(), before);
  }
  QCOMPARE(hidden.count(), 0);
  // The other flags stay as they were: a frame with its title and buttons.
  QVERIFY(Frame().windowFlags() & Qt::WindowTitleHint);
  QCOMPARE(Frame().windowFlags() & Qt::WindowType_Mask, Qt::Window);
}

// The frame is asked directly after the trigger, without waiting, so the window must close within
// the command, and the frame object must outlive its closing.
void TestMainFrame::exitClosesWindow() {
  QVERIFY(Frame().isVisible());
  Action(ID_APP_EXIT)->trigger();
  QVERIFY(!Frame().isVisible());
}

// Supplies main() with a QApplication. The .moc file is included after it because the Q_OBJECT
// classes are declared in this source file, and their meta-object code has to be compiled along
// with them.
QTEST_MAIN(TestMainFrame)
#include "test_main_frame.moc"
