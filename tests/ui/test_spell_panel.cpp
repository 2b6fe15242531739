/*
 * Drives the spell panel of a running application with Qt Test and compares what it shows with
 * fixed values or with results taken straight from the kr matching functions. init() starts the
 * fixture before each test function or data row and cleanup() stops it, so a test begins with "B"
 * in both histories, the Standard book and both optional views off. Tests then type keys, set
 * text, trigger actions or call the panel directly, and read back texts, styles, geometry, focus
 * or icons. A slot ending in _data supplies the rows for the slot of the same name without that
 * suffix.
 */
#include <QAction>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <array>
#include <memory>
#include <string>

#include "command_ids.h"
#include "kr/builtin_books.h"
#include "kr/matching.h"
#include "kr/spell.h"
#include "ui_test_support.h"

namespace {

// The kr functions take UTF-8 in std::string, while the fields hold UTF-16, so history text passes
// through here before an expected result is computed.
std::string Bytes(const QString& text) { return text.toUtf8().toStdString(); }

// The eleven controls in creation order with their names and identifiers.
struct ControlName {
  const char* name;
  std::uint32_t id;
};
// The order matters twice: it must match the panel's child order, and layout() pairs entry i with
// rectangle i of a data row. Moving an entry here means reordering the rectangles of every row in
// layout_data().
constexpr ControlName kControls[] = {
    {"leftHistoryEdit", 5438}, {"rightHistoryEdit", 5439}, {"statusIcon", 5440},
    {"leftStatusLine", 5441},  {"rightStatusLine", 5442},  {"finishedCaption", 5443},
    {"nextCaption", 5444},     {"leftFinishedList", 5445}, {"rightFinishedList", 5446},
    {"leftNextList", 5447},    {"rightNextList", 5448},
};

// Rectangles as left, top, right, bottom, in the order of kControls.
using Rects = std::array<QRect, 11>;
// Right and bottom are exclusive, unlike QRect::right() and QRect::bottom(), which name the last
// pixel inside. Ltrb(10, 20, 295, 37) is 285 wide and 17 high. A right or bottom edge before its
// opposite gives size 0 with left and top kept.
QRect Ltrb(int left, int top, int right, int bottom) {
  return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

}  // namespace

// Needed for addColumn<Rects>() and QFETCH(Rects, ...). It specialises a Qt template, so it has to
// stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Rects)

class TestSpellPanel : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls these two around each test function, and around each row of a data-driven one,
  // so no row sees the text, book or views left by the row before.
  void init();
  void cleanup();

  void controlsInCreationOrder();
  void listsLookAndFonts();
  void typingRefreshesEveryList_data();
  void typingRefreshesEveryList();
  void oneAnalysisPerChange_data();
  void oneAnalysisPerChange();
  void nonAsciiSpellNameShowsIntact();
  void statusLinesAndIcon_data();
  void statusLinesAndIcon();
  void statusLinesUntouchedWhileHidden();
  void historyHoldsLongText();
  void layout_data();
  void layout();
  void resizeRelaysOutButNotWhileMinimised();
  void layoutKeepsTheFocusInAHistoryField_data();
  void layoutKeepsTheFocusInAHistoryField();
  void finishedListsKeepContentWhileHidden();
  void renderMatchListReplacesAndScrollsBack();
  void runsKeepTheirOwnStyle();

 private:
  CSpellPanel& Panel() { return fixture.Panel(); }
  // geometry() is relative to the panel's outer corner, frame included. Taking off the contents
  // offset gives coordinates that start at 0, 0 inside the frame, which is how the expected
  // rectangles are written.
  QRect ClientGeometry(const QWidget* control) {
    return control->geometry().translated(-Panel().contentsRect().topLeft());
  }
  // Triggers the action as a menu choice would. Despite the name it also serves for commands that
  // choose a book, in oneAnalysisPerChange().
  void Toggle(std::uint32_t commandId) { fixture.Frame().Action(commandId)->trigger(); }
  // The layout's numbers are pixels for a GUI font whose lines are at most 13 pixels high:
  // the rectangles below are for such a font.
  void UseThirteenPixelFont() { Panel().SetGuiFont(GuiFontWithLineHeight(13)); }
  // Types `keys` at the end of `field`, one key at a time, as the user does.
  void TypeAtEnd(QLineEdit* field, const QString& keys);

  // Tests count on its start state: "BWFPS" is the left history after typing "WFP" and "S",
  // because the field already holds "B".
  AppFixture fixture;
};

void TestSpellPanel::init() { QVERIFY(fixture.Start()); }

void TestSpellPanel::cleanup() { fixture.Stop(); }

// Waits for the focus first, since focus changes may arrive only after events are processed. The
// End key drops any selection, which the first typed key would otherwise replace, and puts the
// caret behind the existing text.
void TestSpellPanel::TypeAtEnd(QLineEdit* field, const QString& keys) {
  field->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), field);
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClicks(field, keys);
}

void TestSpellPanel::controlsInCreationOrder() {
  QStringList names;
  QList<uint> ids;
  // children() lists objects in the order they were added to the parent, which makes it a record
  // of creation order. Children that are not widgets, or that carry no controlId property, are not
  // part of the eleven and are skipped.
  for (QObject* child : Panel().children()) {
    if (!child->isWidgetType() || child->property("controlId").isNull()) continue;
    names << child->objectName();
    ids << child->property("controlId").toUInt();
  }
  QStringList expectedNames;
  QList<uint> expectedIds;
  for (const ControlName& control : kControls) {
    expectedNames << control.name;
    expectedIds << control.id;
  }
  QCOMPARE(names, expectedNames);
  QCOMPARE(ids, expectedIds);
  // Names and member pointers are checked against each other for two controls, because other tests
  // find controls by name and then use the members as if they were the same objects.
  QCOMPARE(Panel().findChild<QLineEdit*>("leftHistoryEdit"), Panel().leftHistoryEdit);
  QCOMPARE(Panel().findChild<CSpellList*>("rightNextList"), Panel().rightNextList);
  QCOMPARE(Panel().frameShadow(), QFrame::Sunken);
  QVERIFY(Panel().created);
}

void TestSpellPanel::listsLookAndFonts() {
  const QFont gui = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // Gives the left next list something to show; with an empty list the read-only check and the
  // final text comparison would prove little.
  Panel().leftHistoryEdit->setText("BWF");
  const QString shown = Panel().leftNextList->toPlainText();
  QVERIFY(!shown.isEmpty());
  for (CSpellList* list : {Panel().leftFinishedList, Panel().rightFinishedList,
                           Panel().leftNextList, Panel().rightNextList}) {
    // Read-only: keys typed into a focused list change nothing.
    const QString before = list->toPlainText();
    list->setFocus();
    QTest::keyClicks(list, "WFP");
    QTest::keyClick(list, Qt::Key_Backspace);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(list->toPlainText(), before);
    // The role, not a fixed colour, is compared, so that the list follows the palette; the pixel
    // check below covers what is really painted.
    QCOMPARE(list->viewport()->backgroundRole(), QPalette::Button);
    QCOMPARE(list->font().family(), gui.family());
    QCOMPARE(list->font().pointSizeF(), gui.pointSizeF());
    QCOMPARE(list->font().weight(), gui.weight());
  }
  // The button face is what a user sees behind the lines.
  const QImage image = Panel().leftNextList->viewport()->grab().toImage();
  // A pixel next to the bottom right corner is taken because the few short lines at the top left
  // do not reach it, so it shows pure background.
  QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2),
           Panel().palette().color(QPalette::Button));
  QCOMPARE(Panel().leftNextList->toPlainText(), shown);
  for (QWidget* text : std::initializer_list<QWidget*>{
           Panel().leftHistoryEdit, Panel().rightHistoryEdit, Panel().leftStatusLine,
           Panel().rightStatusLine, Panel().finishedCaption, Panel().nextCaption})
    QCOMPARE(text->font(), gui);
  QCOMPARE(Panel().statusIcon->alignment(), Qt::AlignCenter);
}

// Each row's keys are appended to the "B" already in the field, so the first row ends with "BWFP"
// and "BSSD". The rows cover guesses, lower case, characters that are no gesture, and three
// different books.
void TestSpellPanel::typingRefreshesEveryList_data() {
  QTest::addColumn<uint>("bookId");
  QTest::addColumn<QString>("leftKeys");
  QTest::addColumn<QString>("rightKeys");

  QTest::newRow("Standard, one-handed spells") << uint(kr::cmd::ID_BOOK_STANDARD) << "WFP"
                                               << "SSD";
  QTest::newRow("Standard, guesses in both hands") << uint(kr::cmd::ID_BOOK_STANDARD) << "WF?S?"
                                                   << "?SW??";
  QTest::newRow("Standard, two-handed gestures in lower case")
      << uint(kr::cmd::ID_BOOK_STANDARD) << "cw"
      << "?w";
  QTest::newRow("Classic, illegal characters and a full stop")
      << uint(kr::cmd::ID_BOOK_CLASSIC) << "Wx.DP"
      << "PP";
  QTest::newRow("Hexbinders") << uint(kr::cmd::ID_BOOK_HEXBINDERS) << "PSDF"
                              << "WPP";
}

// Every key typed into either field re-renders all four lists exactly as the core says:
// text, bold and colour of every character.
void TestSpellPanel::typingRefreshesEveryList() {
  QFETCH(uint, bookId);
  QFETCH(QString, leftKeys);
  QFETCH(QString, rightKeys);

  fixture.Frame().Action(bookId)->trigger();
  // The finished lists are refreshed only while their view is on, so it must be switched on before
  // the first key; otherwise they would keep old content and the comparison would fail.
  Toggle(kr::cmd::ID_VIEW_FINISHED);
  // Reads the book and both histories anew at each call, so the expected lists belong to the state
  // after the latest key. The step, the list's name and both histories go into the failure
  // message, as one row runs this many times.
  const auto check = [&](const char* step) {
    const kr::CSpellBook& book = *fixture.app->currentSpellBook;
    const std::string left = Bytes(Panel().leftHistoryEdit->text());
    const std::string right = Bytes(Panel().rightHistoryEdit->text());
    // The hand a list belongs to comes first and the other hand second. The order matters because
    // two-handed gestures depend on what the other hand did.
    const struct {
      CSpellList* list;
      kr::CSpellMatchList expected;
    } lists[] = {
        {Panel().leftFinishedList, kr::FindFinishedSpells(book, left, right)},
        {Panel().rightFinishedList, kr::FindFinishedSpells(book, right, left)},
        {Panel().leftNextList, kr::FindSpellsInProgress(book, left, right)},
        {Panel().rightNextList, kr::FindSpellsInProgress(book, right, left)},
    };
    for (const auto& l : lists) {
      const StyledText shown = ShownText(l.list);
      const StyledText expected = ExpectedText(book, l.expected);
      const QByteArray where = QByteArray(step) + " " + l.list->objectName().toUtf8() + " '" +
                               left.c_str() + "' '" + right.c_str() + "'";
      // On failure this returns from the lambda only. The test is marked as failed, but the
      // remaining keys are still typed and checked.
      QVERIFY2(shown.text == expected.text, (where + "\n" + shown.text.toUtf8()).constData());
      QVERIFY2(
          shown.styles == expected.styles,
          (where + "\n" + shown.styles.toUtf8() + "\n" + expected.styles.toUtf8()).constData());
    }
  };
  // Typing key by key, with a check after each, catches a list that goes stale in the middle of a
  // history and is right again at the end.
  for (const QChar key : leftKeys) {
    TypeAtEnd(Panel().leftHistoryEdit, key);
    check("left");
  }
  for (const QChar key : rightKeys) {
    TypeAtEnd(Panel().rightHistoryEdit, key);
    check("right");
  }
  // The rows are chosen so that something shows; an empty list proves nothing.
  QVERIFY(!Panel().leftNextList->toPlainText().isEmpty() ||
          !Panel().rightNextList->toPlainText().isEmpty());
}

void TestSpellPanel::oneAnalysisPerChange_data() {
  QTest::addColumn<QString>("leftKeys");  // typed at the end of each field
  QTest::addColumn<QString>("rightKeys");
  QTest::addColumn<uint>("command");  // then run, if not 0
  QTest::addColumn<int>("analyses");

  using namespace kr::cmd;
  QTest::newRow("a key") << "W"
                         << "" << 0u << 1;
  QTest::newRow("three keys in one field, two in the other") << "WFP"
                                                             << "SD" << 0u << 5;
  QTest::newRow("another book") << ""
                                << "" << uint(ID_BOOK_CLASSIC) << 1;
  // Choosing the book that is already current still counts as a change and must give one refresh,
  // not none.
  QTest::newRow("the current book again") << ""
                                          << "" << uint(ID_BOOK_STANDARD) << 1;
  QTest::newRow("Gesture Count") << ""
                                 << "" << uint(ID_VIEW_GESTURECOUNT) << 1;
  QTest::newRow("Finished Spells") << ""
                                   << "" << uint(ID_VIEW_FINISHED) << 1;
  QTest::newRow("a key, then Finished Spells") << "W"
                                               << "" << uint(ID_VIEW_FINISHED) << 2;
}

// Each change the user makes is analysed once: each key, each book chosen, each view toggled.
void TestSpellPanel::oneAnalysisPerChange() {
  QFETCH(QString, leftKeys);
  QFETCH(QString, rightKeys);
  QFETCH(uint, command);
  QFETCH(int, analyses);

  // The spy is created after the fixture has started, so refreshes during start-up are not
  // counted. For "WFP" and "SD" it must see 3 + 2 = 5 signals.
  QSignalSpy analysed(&Panel(), &CSpellPanel::refreshed);
  // An empty string skips TypeAtEnd altogether, so that rows with only a command neither move the
  // focus nor send the End key.
  if (!leftKeys.isEmpty()) TypeAtEnd(Panel().leftHistoryEdit, leftKeys);
  if (!rightKeys.isEmpty()) TypeAtEnd(Panel().rightHistoryEdit, rightKeys);
  if (command != 0) Toggle(command);
  QCOMPARE(analysed.count(), analyses);
  const kr::CSpellBook& book = *fixture.app->currentSpellBook;
  const std::string left = Bytes(Panel().leftHistoryEdit->text());
  const std::string right = Bytes(Panel().rightHistoryEdit->text());
  // The count alone says nothing about content, so one list is also compared with what the core
  // returns for the final book and histories.
  QCOMPARE(ShownText(Panel().rightNextList),
           ExpectedText(book, kr::FindSpellsInProgress(book, right, left)));
}

void TestSpellPanel::nonAsciiSpellNameShowsIntact() {
  kr::CSpellBook::Builder book("Custom (#5)");
  // The name mixes characters of one, two, three and four UTF-8 bytes. A \x escape runs on for as
  // long as hex digits follow; "h" and "l" are none, so the literal need not be split after them.
  const std::string name = "Z\xc3\xa4hes \xc3\x96l \xe2\x80\x93 \xf0\x9f\x94\xa5";  // Zähes Öl – 🔥
  book.AddSpell("WFP", name);
  fixture.app->SelectSpellBook(std::make_unique<kr::CSpellBook>(book.Build()));
  TypeAtEnd(Panel().leftHistoryEdit, "WF");

  const QString expected = QStringLiteral("2: WF P - ") + QString::fromUtf8(name.c_str()) + "\n";
  QCOMPARE(Panel().leftNextList->toPlainText(), expected);
  const StyledText shown = ShownText(Panel().leftNextList);
  // One style letter stands for one UTF-16 unit. "2: " is plain (ppp), "WF" has been made (mm),
  // the space is plain, which makes six; the rest is plain too. The last character of the name
  // takes two units and the line break one, and size() counts both.
  QCOMPARE(shown.styles, QStringLiteral("pppmmp") + QString(expected.size() - 6, 'p'));
}

void TestSpellPanel::statusLinesAndIcon_data() {
  QTest::addColumn<QString>("left");
  QTest::addColumn<QString>("right");
  QTest::addColumn<QString>("leftLine");
  QTest::addColumn<QString>("rightLine");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QString>("tip");  // the icon's tooltip, after "Histories "

  // The rows fix these rules: histories are consistent when their lengths are equal and neither
  // holds an illegal character. The tooltip adds up the illegal characters of both hands, so "q"
  // and "x" give 2. Equal lengths read "1 gesture each" or "3 gestures each"; differing ones use
  // the plural, as in "0 and 1 gestures".
  const auto row = [](const char* name, const QString& left, const QString& right,
                      const char* leftLine, const char* rightLine, bool ok, const char* tip) {
    QTest::newRow(name) << left << right << leftLine << rightLine << ok << tip;
  };
  row("start", "B", "B", "Left Hand: 1 gesture", "Right Hand: 1 gesture", true, "consistent");
  row("lengths differ", "BFP", "BF", "Left Hand: 3 gestures", "Right Hand: 2 gestures", false,
      "inconsistent: 3 and 2 gestures");
  row("one illegal", "BFq", "BFP", "Left Hand: 3 gestures, 1 illegal", "Right Hand: 3 gestures",
      false, "inconsistent: 3 gestures each, 1 illegal");
  row("illegal on the right", "BFPW", "BxyP", "Left Hand: 4 gestures",
      "Right Hand: 4 gestures, 2 illegal", false, "inconsistent: 4 gestures each, 2 illegal");
  row("illegal and lengths differ", "BFPqD", "BFPS", "Left Hand: 5 gestures, 1 illegal",
      "Right Hand: 4 gestures", false, "inconsistent: 5 and 4 gestures, 1 illegal");
  row("one illegal in each, one turn each", "q", "x", "Left Hand: 1 gesture, 1 illegal",
      "Right Hand: 1 gesture, 1 illegal", false, "inconsistent: 1 gesture each, 2 illegal");
  row("both empty", "", "", "Left Hand: 0 gestures", "Right Hand: 0 gestures", true, "consistent");
  row("one empty", "", "B", "Left Hand: 0 gestures", "Right Hand: 1 gesture", false,
      "inconsistent: 0 and 1 gestures");
  row("full stop counts", "B.F", "BFF", "Left Hand: 3 gestures", "Right Hand: 3 gestures", true,
      "consistent");
  row("lower case is legal", "Bcdsw", "BCDSW", "Left Hand: 5 gestures", "Right Hand: 5 gestures",
      true, "consistent");
  // Characters, not bytes: "ä", "中" and a 4-byte character are each one turn and one
  // illegal character.
  row("non-ASCII counts characters", QString::fromUtf8("B\xc3\xa4"), "BFP",
      "Left Hand: 2 gestures, 1 illegal", "Right Hand: 3 gestures", false,
      "inconsistent: 2 and 3 gestures, 1 illegal");
  row("CJK and 4-byte characters", QString::fromUtf8("\xe4\xb8\xad\xf0\x9f\x90\x89"), "BF",
      "Left Hand: 2 gestures, 2 illegal", "Right Hand: 2 gestures", false,
      "inconsistent: 2 gestures each, 2 illegal");
}

void TestSpellPanel::statusLinesAndIcon() {
  QFETCH(QString, left);
  QFETCH(QString, right);
  QFETCH(QString, leftLine);
  QFETCH(QString, rightLine);
  QFETCH(bool, ok);
  QFETCH(QString, tip);

  // The status lines are rewritten only while this view is on, so it is switched on before the
  // texts are set.
  Toggle(kr::cmd::ID_VIEW_GESTURECOUNT);
  Panel().leftHistoryEdit->setText(left);
  Panel().rightHistoryEdit->setText(right);

  QCOMPARE(Panel().leftStatusLine->text(), leftLine);
  QCOMPARE(Panel().rightStatusLine->text(), rightLine);
  QVERIFY(ShowsIcon(Panel().statusIcon, ok ? Panel().okIcon : Panel().warningIcon));
  // The opposite icon must not match as well; without this check two icons that look alike would
  // pass.
  QVERIFY(!ShowsIcon(Panel().statusIcon, ok ? Panel().warningIcon : Panel().okIcon));
  QCOMPARE(Panel().statusIcon->toolTip(), "Histories " + tip);
}

// With the view off the icon and its tooltip still follow the histories, but the status lines do
// not. They keep their bare captions until the view is first shown, and after it is hidden again
// they keep the last count: the left line still says 3 gestures when the field holds only "B".
void TestSpellPanel::statusLinesUntouchedWhileHidden() {
  Panel().leftHistoryEdit->setText("BFq");
  QCOMPARE(Panel().leftStatusLine->text(), QString("Left Hand"));
  QCOMPARE(Panel().rightStatusLine->text(), QString("Right Hand"));
  // "BFq" against the untouched "B" on the right differs in length and has one illegal character,
  // hence 3 and 1 gestures, 1 illegal.
  QVERIFY(ShowsIcon(Panel().statusIcon, Panel().warningIcon));
  // The icon tells its reasons whatever the view.
  QCOMPARE(Panel().statusIcon->toolTip(),
           QString("Histories inconsistent: 3 and 1 gestures, 1 illegal"));

  Toggle(kr::cmd::ID_VIEW_GESTURECOUNT);
  QCOMPARE(Panel().leftStatusLine->text(), QString("Left Hand: 3 gestures, 1 illegal"));
  Toggle(kr::cmd::ID_VIEW_GESTURECOUNT);
  Panel().leftHistoryEdit->setText("B");
  QCOMPARE(Panel().leftStatusLine->text(), QString("Left Hand: 3 gestures, 1 illegal"));
  QVERIFY(ShowsIcon(Panel().statusIcon, Panel().okIcon));
}

void TestSpellPanel::historyHoldsLongText() {
  Toggle(kr::cmd::ID_VIEW_GESTURECOUNT);
  const QString history(4096, QLatin1Char('W'));
  Panel().leftHistoryEdit->setText(history);
  QCOMPARE(Panel().leftHistoryEdit->text().size(), history.size());
  QCOMPARE(Panel().leftStatusLine->text(), QString("Left Hand: 4096 gestures"));

  // Typing fills the field up to its length of 4096 characters.
  Panel().rightHistoryEdit->setText(QString(4095, QLatin1Char('S')));
  // Starting from 4095 characters, the first "D" fills the field and the second is refused, so the
  // count stops at 4096.
  TypeAtEnd(Panel().rightHistoryEdit, "DD");
  QCOMPARE(Panel().rightStatusLine->text(), QString("Right Hand: 4096 gestures"));
}

// Columns meet at cx / 2, rounded down, with 5 pixels on either side for the icon: 600 gives 295
// and 305, and 601 gives the same with the right edge at 591. When both views are on, 100 pixels
// less height takes 20 from the finished lists (66 to 46) and 80 from the next lists (247 to 167).
void TestSpellPanel::layout_data() {
  QTest::addColumn<int>("cx");
  QTest::addColumn<int>("cy");
  QTest::addColumn<bool>("gestureCount");
  QTest::addColumn<bool>("finished");
  QTest::addColumn<Rects>("rects");

  // A control whose view is off gets an empty rectangle at the origin, so rows state that
  // explicitly instead of leaving the control unchecked.
  const QRect none = Ltrb(0, 0, 0, 0);
  // leftHistoryEdit, rightHistoryEdit, statusIcon, leftStatusLine, rightStatusLine,
  // finishedCaption, nextCaption, leftFinishedList, rightFinishedList, leftNextList, rightNextList
  QTest::newRow("600x400, both views")
      << 600 << 400 << true << true
      << Rects{Ltrb(10, 20, 295, 37),   Ltrb(305, 20, 590, 37),  Ltrb(295, 20, 305, 37),
               Ltrb(10, 5, 295, 20),    Ltrb(305, 5, 590, 20),   Ltrb(10, 42, 590, 57),
               Ltrb(10, 128, 590, 143), Ltrb(10, 57, 295, 123),  Ltrb(305, 57, 590, 123),
               Ltrb(10, 143, 295, 390), Ltrb(305, 143, 590, 390)};
  QTest::newRow("600x400, no views") << 600 << 400 << false << false
                                     << Rects{Ltrb(10, 10, 295, 27),
                                              Ltrb(305, 10, 590, 27),
                                              Ltrb(295, 10, 305, 27),
                                              none,
                                              none,
                                              none,
                                              none,
                                              none,
                                              none,
                                              Ltrb(10, 37, 295, 390),
                                              Ltrb(305, 37, 590, 390)};
  QTest::newRow("600x400, gesture count only") << 600 << 400 << true << false
                                               << Rects{Ltrb(10, 20, 295, 37),
                                                        Ltrb(305, 20, 590, 37),
                                                        Ltrb(295, 20, 305, 37),
                                                        Ltrb(10, 5, 295, 20),
                                                        Ltrb(305, 5, 590, 20),
                                                        none,
                                                        none,
                                                        none,
                                                        none,
                                                        Ltrb(10, 47, 295, 390),
                                                        Ltrb(305, 47, 590, 390)};
  QTest::newRow("600x400, finished spells only") << 600 << 400 << false << true
                                                 << Rects{Ltrb(10, 10, 295, 27),
                                                          Ltrb(305, 10, 590, 27),
                                                          Ltrb(295, 10, 305, 27),
                                                          none,
                                                          none,
                                                          Ltrb(10, 32, 590, 47),
                                                          Ltrb(10, 120, 590, 135),
                                                          Ltrb(10, 47, 295, 115),
                                                          Ltrb(305, 47, 590, 115),
                                                          Ltrb(10, 135, 295, 390),
                                                          Ltrb(305, 135, 590, 390)};
  QTest::newRow("601x300, both views: odd width, truncated height")
      << 601 << 300 << true << true
      << Rects{Ltrb(10, 20, 295, 37),   Ltrb(305, 20, 591, 37),  Ltrb(295, 20, 305, 37),
               Ltrb(10, 5, 295, 20),    Ltrb(305, 5, 591, 20),   Ltrb(10, 42, 591, 57),
               Ltrb(10, 108, 591, 123), Ltrb(10, 57, 295, 103),  Ltrb(305, 57, 591, 103),
               Ltrb(10, 123, 295, 290), Ltrb(305, 123, 591, 290)};
  // Narrower than the margins and shorter than the rows: no negative sizes, left and top kept.
  QTest::newRow("15x20, no views") << 15 << 20 << false << false
                                   << Rects{QRect(10, 10, 0, 17),
                                            QRect(12, 10, 0, 17),
                                            QRect(2, 10, 10, 17),
                                            none,
                                            none,
                                            none,
                                            none,
                                            none,
                                            none,
                                            QRect(10, 37, 0, 0),
                                            QRect(12, 37, 0, 0)};
}

void TestSpellPanel::layout() {
  QFETCH(int, cx);
  QFETCH(int, cy);
  QFETCH(bool, gestureCount);
  QFETCH(bool, finished);
  QFETCH(Rects, rects);

  UseThirteenPixelFont();
  // The flags are set directly and Layout is called with the row's size, so the result does not
  // depend on the real window, which could not be made as small as 15x20 everywhere.
  Panel().showGestureCount = gestureCount;
  Panel().showFinished = finished;
  Panel().Layout(cx, cy);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const QWidget* control = Panel().findChild<QWidget*>(kControls[i].name);
    QVERIFY(control);
    QCOMPARE(ClientGeometry(control), rects[i]);
  }
}

void TestSpellPanel::resizeRelaysOutButNotWhileMinimised() {
  UseThirteenPixelFont();
  CMainFrame& frame = fixture.Frame();
  // bottom() is the last row inside the control, one less than its exclusive bottom edge, hence
  // the extra 1. In the same way right() + 11 in the width checks means a margin of 10.
  const auto nextListBottomMargin = [&] {
    return Panel().contentsRect().height() - ClientGeometry(Panel().leftNextList).bottom() - 1;
  };
  QCOMPARE(nextListBottomMargin(), 10);
  frame.resize(700, 500);
  QTRY_COMPARE(Panel().contentsRect().width(), ClientGeometry(Panel().rightNextList).right() + 11);
  QCOMPARE(nextListBottomMargin(), 10);

  // A size change while minimised leaves the controls where they are...
  frame.showMinimized();
  QTRY_VERIFY(frame.isMinimized());
  const QRect before = Panel().leftNextList->geometry();
  const QSize panelBefore = Panel().size();
  frame.resize(500, 350);
  // Waits until the panel itself has taken a new size. Without this the next comparison could pass
  // simply because no resize had reached the panel yet.
  QTRY_VERIFY(Panel().size() != panelBefore);
  QCOMPARE(Panel().leftNextList->geometry(), before);

  // ...and restoring lays them out for the new size.
  frame.showNormal();
  QTRY_VERIFY(!frame.isMinimized());
  QTRY_COMPARE(nextListBottomMargin(), 10);
  QCOMPARE(Panel().contentsRect().width(), ClientGeometry(Panel().rightNextList).right() + 11);
}

// Focus on a next list moves to the left history, for the right list too, while a history field
// that has the focus keeps it. Both ways of causing a layout are covered for each start.
void TestSpellPanel::layoutKeepsTheFocusInAHistoryField_data() {
  QTest::addColumn<QString>("focused");
  QTest::addColumn<bool>("byToggle");
  QTest::addColumn<QString>("expected");

  for (const bool byToggle : {true, false}) {
    const char* how = byToggle ? "toggle" : "resize";
    QTest::addRow("left next list, %s", how) << "leftNextList" << byToggle << "leftHistoryEdit";
    QTest::addRow("right next list, %s", how) << "rightNextList" << byToggle << "leftHistoryEdit";
    QTest::addRow("right history, %s", how) << "rightHistoryEdit" << byToggle << "rightHistoryEdit";
    QTest::addRow("left history, %s", how) << "leftHistoryEdit" << byToggle << "leftHistoryEdit";
  }
}

void TestSpellPanel::layoutKeepsTheFocusInAHistoryField() {
  QFETCH(QString, focused);
  QFETCH(bool, byToggle);
  QFETCH(QString, expected);

  UseThirteenPixelFont();
  QWidget* start = Panel().findChild<QWidget*>(focused);
  start->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), start);
  if (byToggle) {
    Toggle(kr::cmd::ID_VIEW_GESTURECOUNT);
  } else {
    // The size grows from whatever it is now, so a real resize is certain. The wait that follows
    // holds the focus check back until the right list has its 10 pixel margin in the new width.
    fixture.Frame().resize(fixture.Frame().size() + QSize(40, 30));
    QTRY_COMPARE(Panel().contentsRect().width(),
                 ClientGeometry(Panel().rightNextList).right() + 11);
  }
  QCOMPARE(QApplication::focusWidget(), Panel().findChild<QWidget*>(expected));
}

// Hidden finished lists keep what they showed, even the spells of a book that is no longer
// current: they keep that book, and let it go once they show the new one.
void TestSpellPanel::finishedListsKeepContentWhileHidden() {
  Toggle(kr::cmd::ID_VIEW_FINISHED);
  TypeAtEnd(Panel().leftHistoryEdit, "WFP");
  const QString shown = Panel().leftFinishedList->toPlainText();
  QVERIFY(shown.contains("Cause Light Wounds"));

  Toggle(kr::cmd::ID_VIEW_FINISHED);
  QCOMPARE(ClientGeometry(Panel().leftFinishedList), QRect(0, 0, 0, 0));
  TypeAtEnd(Panel().leftHistoryEdit, "S");
  QCOMPARE(Panel().leftFinishedList->toPlainText(), shown);
  // A weak pointer watches the old book without keeping it alive, so expired() tells whether the
  // application or a list still holds it.
  const std::weak_ptr<const kr::CSpellBook> old = fixture.app->currentSpellBook;
  fixture.app->SelectBuiltInBook(kr::BuiltInBook::Hexbinders);
  QVERIFY(!old.expired());
  QCOMPARE(Panel().leftFinishedList->toPlainText(), shown);

  // Showing the view again refreshes the lists from the new book. That drops the last hold on the
  // old one, which is why it must have expired directly afterwards.
  Toggle(kr::cmd::ID_VIEW_FINISHED);
  QVERIFY(old.expired());
  const kr::CSpellMatchList now =
      kr::FindFinishedSpells(*fixture.app->currentSpellBook, "BWFPS", "B");
  QCOMPARE(ShownText(Panel().leftFinishedList), ExpectedText(*fixture.app->currentSpellBook, now));
  QVERIFY(Panel().leftFinishedList->toPlainText() != shown);
}

void TestSpellPanel::renderMatchListReplacesAndScrollsBack() {
  // Many spells, all begun by "W": a list far longer than the control.
  kr::CSpellBook::Builder built;
  for (int i = 0; i < 120; ++i)
    built.AddSpell("WP" + std::to_string(i % 10), "Spell " + std::to_string(i));
  const auto book = std::make_shared<kr::CSpellBook>(built.Build());
  // The rendering function takes the book through this shared wrapper. The same wrapper is passed
  // to both calls, so the second must reset the view even though neither book nor list has
  // changed.
  const auto shown = std::make_shared<const CListBook>(book);
  const kr::CSpellMatchList list = kr::FindSpellsInProgress(*book, "W", "");
  CSpellList* control = Panel().leftNextList;

  // Called directly on the control, without the panel's histories, so the list's length is under
  // the test's control.
  CSpellPanel::RenderMatchList(*control, shown, list);
  const StyledText once = ShownText(control);
  QCOMPARE(once, ExpectedText(*book, list));
  // The caret goes to the end, selecting on the way, and the view follows it.
  QTest::keyClick(control, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
  // These checks make sure that there is a selection and a scrolled view to undo; otherwise the
  // assertions after the second call would hold without any reset.
  QVERIFY(control->hasSelectedText());
  QVERIFY(control->verticalScrollBar()->value() > 0);
  control->horizontalScrollBar()->setValue(control->horizontalScrollBar()->maximum());

  CSpellPanel::RenderMatchList(*control, shown, list);
  // Equal text and styles show that the second call replaced the 120 lines and did not append to
  // them.
  QCOMPARE(ShownText(control), once);
  QCOMPARE(control->CaretPosition(), CSpellList::Position());
  QVERIFY(!control->hasSelectedText());
  QCOMPARE(control->verticalScrollBar()->value(), control->verticalScrollBar()->minimum());
  QCOMPARE(control->horizontalScrollBar()->value(), 0);

  // Without a book there is nothing to take names from: the control ends up empty, although the
  // match list passed in is not.
  CSpellPanel::RenderMatchList(*control, nullptr, list);
  QCOMPARE(control->toPlainText(), QString());
}

// A guessed gesture next to a made one, and plain text after both: each run is drawn in its
// own style, none in its neighbour's.
void TestSpellPanel::runsKeepTheirOwnStyle() {
  kr::CSpellBook::Builder book("Custom (#3)");
  book.AddSpell("SWD", "Ice");
  book.AddSpell("WSD", "Fire");
  fixture.app->SelectSpellBook(std::make_unique<kr::CSpellBook>(book.Build()));
  Panel().leftHistoryEdit->setText("?W");
  // In the first line S falls on the "?" and is a guess (g), while W was typed (m). In the second
  // only the W has been reached, so its S and D stay plain. The inner parentheses keep the comma
  // between the braces from splitting the macro's arguments.
  QCOMPARE(ShownText(Panel().leftNextList),
           (StyledText{"2: SW D - Ice\n1: W SD - Fire\n", "pppgmppppppppppppmppppppppppp"}));
}

// Supplies main() with an application object and runs the private slots in the order they are
// declared. As the class with Q_OBJECT lives in a .cpp file, the generated .moc has to be included
// after it, where the class is already defined.
QTEST_MAIN(TestSpellPanel)
#include "test_spell_panel.moc"
