// The other wizards on the battle page, in their dock: what each shows against the current
// book, when they are replaced, and that the window is as it was while the dock is closed.
#include <QAccessible>
#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>
#include <map>
#include <string>
#include <vector>

#include "clipboard_text.h"
#include "command_ids.h"
#include "kr/builtin_books.h"
#include "kr/matching.h"
#include "other_wizards.h"
#include "page_import.h"
#include "spell_list.h"
#include "ui_test_support.h"

using namespace kr::cmd;

namespace {

// A duel page: its spell list, the player's hands and then each other wizard's, a name line
// above each pair of hands (none where the name is empty).
struct Hands {
  QString name;
  QString left;
  QString right;
};

std::string Page(const QList<Hands>& wizards) {
  QStringList lines = {"Duel 9, turn 4",    "Spellbook for Game 9:", "",
                       "cDPW Dispel Magic", "SD Magic Missile",      "WFP Cause Light Wounds",
                       "PSDF Charm Person", "WWS Counter Spell",     "SWD Fear",
                       "Gestures"};
  for (const Hands& hands : wizards) {
    if (!hands.name.isEmpty()) lines << hands.name;
    lines << "Left: " + hands.left << "Right: " + hands.right;
  }
  return (lines.join("\r\n") + "\r\n").toStdString();
}

const Hands kPlayer{"Ashfell", "W F P S D", "- > P ? P"};

// A history as the page's key line gives it: without its blanks.
std::string History(const QString& keyLine) { return QString(keyLine).remove(' ').toStdString(); }

}  // namespace

class TestOtherWizards : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void eachWizardAgainstTheBook_data();
  void eachWizardAgainstTheBook();
  void replacedByEachImportWithAHistory_data();
  void replacedByEachImportWithAHistory();
  void bookChangeAnalysesThemAgain();
  void finishedSpellsToggle();
  void closedViewChangesNothingOfTheWindow();
  void windowGrowsForTheDock();
  void closeBoxUnchecksTheItem();
  void namesAsTheBoxesShowThem_data();
  void namesAsTheBoxesShowThem();
  void keyboardAndScreenReader();

 private:
  CMainFrame& Frame() { return fixture.Frame(); }
  CSpellPanel& Panel() { return fixture.Panel(); }
  COtherWizardsView& View() { return *Frame().otherWizards; }
  QAction* Action(std::uint32_t id) { return Frame().Action(id); }
  void Import(const std::string& page) {
    fixture.app->ApplyPageImport(ReadClipboardPage({.text = page}));
  }
  // The view on, and shown once the window has laid the dock out.
  void OpenView();
  // Each box's lists are what the core gives its histories against the current book.
  void CompareWithCore(bool withFinished);

  AppFixture fixture;
};

void TestOtherWizards::init() { QVERIFY(fixture.Start()); }

void TestOtherWizards::cleanup() { fixture.Stop(); }

void TestOtherWizards::OpenView() {
  Action(ID_VIEW_OTHER_WIZARDS)->trigger();
  QVERIFY(Action(ID_VIEW_OTHER_WIZARDS)->isChecked());
  QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
  QTRY_VERIFY(View().isVisible());
}

void TestOtherWizards::CompareWithCore(bool withFinished) {
  const kr::CSpellBook& book = *fixture.app->currentSpellBook;
  for (COtherWizardBox* box : View().Boxes()) {
    const std::string left = box->leftHistoryEdit->text().toStdString();
    const std::string right = box->rightHistoryEdit->text().toStdString();
    QCOMPARE(ShownText(box->leftNextList),
             ExpectedText(book, kr::FindSpellsInProgress(book, left, right)));
    QCOMPARE(ShownText(box->rightNextList),
             ExpectedText(book, kr::FindSpellsInProgress(book, right, left)));
    if (!withFinished) continue;
    QCOMPARE(ShownText(box->leftFinishedList),
             ExpectedText(book, kr::FindFinishedSpells(book, left, right)));
    QCOMPARE(ShownText(box->rightFinishedList),
             ExpectedText(book, kr::FindFinishedSpells(book, right, left)));
  }
}

void TestOtherWizards::eachWizardAgainstTheBook_data() {
  QTest::addColumn<QList<Hands>>("others");
  QTest::addColumn<QStringList>("names");

  QTest::newRow("a second wizard, named")
      << QList<Hands>{{"Quillon", "P S", "c D ?"}} << QStringList{"Quillon"};
  QTest::newRow("an unnamed wizard is numbered by its place on the page")
      << QList<Hands>{{"Quillon", "W W", "S S"}, {"", "S W", "c D"}, {"Morrow", "P S D", "W F"}}
      << QStringList{"Quillon", "Wizard 3", "Morrow"};
  // The analysis reads a history's last 4096 turns; the field shows those.
  QTest::newRow("a history longer than the analysis reads")
      << QList<Hands>{{"Quillon", QString(5000, 'F') + "W F", QString(4200, 'S') + "c D"}}
      << QStringList{"Quillon"};
}

void TestOtherWizards::eachWizardAgainstTheBook() {
  QFETCH(QList<Hands>, others);
  QFETCH(QStringList, names);
  OpenView();
  Import(Page(QList<Hands>{kPlayer} + others));

  // The player's hands in the panel, as ever; the others in the view.
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("WFPSD"));
  QCOMPARE(Panel().rightHistoryEdit->text(), QString("->P?P"));
  QCOMPARE(fixture.app->currentSpellBook->name(), std::string("Custom (#9)"));
  QCOMPARE(View().Boxes().size(), std::size_t(others.size()));
  QVERIFY(View().placeholder->isHidden());
  for (qsizetype i = 0; i < others.size(); ++i) {
    const COtherWizardBox& box = *View().Boxes()[std::size_t(i)];
    QCOMPARE(box.Name(), names[i]);
    QCOMPARE(box.title(), names[i]);
    const std::string left = History(others[i].left);
    const std::string right = History(others[i].right);
    QCOMPARE(box.leftHistoryEdit->text().toStdString(), std::string(kr::AnalysedPart(left)));
    QCOMPARE(box.rightHistoryEdit->text().toStdString(), std::string(kr::AnalysedPart(right)));
    // The page's, to read and select, not to edit.
    QVERIFY(box.leftHistoryEdit->isReadOnly() && box.rightHistoryEdit->isReadOnly());
    // The lists of the whole histories, which the analysis reads from their ends.
    const kr::CSpellBook& book = *fixture.app->currentSpellBook;
    QCOMPARE(ShownText(box.leftNextList),
             ExpectedText(book, kr::FindSpellsInProgress(book, left, right)));
    QCOMPARE(ShownText(box.rightNextList),
             ExpectedText(book, kr::FindSpellsInProgress(book, right, left)));
    QVERIFY(box.leftNextList->isVisible() && box.rightNextList->isVisible());
    QVERIFY(!box.leftFinishedList->isVisible() && !box.nextCaption->isVisible());
  }
  // The first wizard's lists show bold made gestures and guesses, as the panel's do.
  QVERIFY(ShownText(View().Boxes()[0]->leftNextList).styles.contains('m'));
}

void TestOtherWizards::replacedByEachImportWithAHistory_data() {
  QTest::addColumn<std::string>("next");
  QTest::addColumn<QStringList>("names");

  QTest::newRow("a page of one wizard leaves none") << Page({kPlayer}) << QStringList();
  QTest::newRow("a page of other wizards replaces them")
      << Page({kPlayer, {"Morrow", "S D", "W"}}) << QStringList{"Morrow"};
  QTest::newRow("a history alone, no book: one wizard, none left")
      << std::string("Left: W W\r\n") << QStringList();
  QTest::newRow("a book alone keeps them")
      << std::string("Spellbook for Game 10:\r\n\r\nSD Magic Missile\r\n\r\nGestures\r\n")
      << QStringList{"Quillon", "Wizard 3"};
  QTest::newRow("no page keeps them")
      << std::string("see you next turn") << QStringList{"Quillon", "Wizard 3"};
}

void TestOtherWizards::replacedByEachImportWithAHistory() {
  QFETCH(std::string, next);
  QFETCH(QStringList, names);
  OpenView();
  Import(Page({kPlayer, {"Quillon", "P S", "c D ?"}, {"", "W", "S"}}));
  QCOMPARE(View().Boxes().size(), std::size_t(2));

  Import(next);
  QStringList shown;
  for (const COtherWizardBox* box : View().Boxes()) shown << box->Name();
  QCOMPARE(shown, names);
  QCOMPARE(View().placeholder->isVisible(), names.isEmpty());
  CompareWithCore(false);
}

void TestOtherWizards::bookChangeAnalysesThemAgain() {
  OpenView();
  Import(Page({kPlayer, {"Quillon", "S W", "P S"}}));
  const COtherWizardBox& box = *View().Boxes()[0];
  const StyledText custom = ShownText(box.leftNextList);

  Action(ID_BOOK_CLASSIC)->trigger();
  QCOMPARE(fixture.app->currentSpellBook->name(), std::string("KR Classic"));
  CompareWithCore(false);
  // Against the classic book these turns begin other spells than the page's six.
  QVERIFY(ShownText(box.leftNextList) != custom);
  QCOMPARE(box.leftHistoryEdit->text(), QString("SW"));
}

void TestOtherWizards::finishedSpellsToggle() {
  OpenView();
  // Quillon's left hand has just cast Magic Missile, its right Cause Light Wounds.
  Import(Page({kPlayer, {"Quillon", "S D", "W F P"}}));
  const COtherWizardBox& box = *View().Boxes()[0];
  QVERIFY(!box.leftFinishedList->isVisible());

  Action(ID_VIEW_FINISHED)->trigger();
  for (QWidget* control :
       {static_cast<QWidget*>(box.finishedCaption), static_cast<QWidget*>(box.leftFinishedList),
        static_cast<QWidget*>(box.rightFinishedList), static_cast<QWidget*>(box.nextCaption)})
    QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
  QCOMPARE(box.finishedCaption->text(), QString("Finished Spells"));
  QCOMPARE(box.nextCaption->text(), QString("Next Spells"));
  CompareWithCore(true);
  QVERIFY(ShownText(box.leftFinishedList).text.contains("Magic Missile"));
  QVERIFY(ShownText(box.rightFinishedList).text.contains("Cause Light Wounds"));

  // Turned on while the view is closed, shown once it is open again.
  Action(ID_VIEW_FINISHED)->trigger();
  QVERIFY(!box.leftFinishedList->isVisible());
  Action(ID_VIEW_OTHER_WIZARDS)->trigger();
  Action(ID_VIEW_FINISHED)->trigger();
  Import(Page({kPlayer, {"Quillon", "W F P", "S D"}}));
  OpenView();
  QVERIFY(View().Boxes()[0]->leftFinishedList->isVisible());
  CompareWithCore(true);
  QVERIFY(ShownText(View().Boxes()[0]->leftFinishedList).text.contains("Cause Light Wounds"));
}

void TestOtherWizards::closedViewChangesNothingOfTheWindow() {
  // Every geometry of the window, the panel's controls included.
  const auto geometries = [this] {
    std::map<QString, QRect> shown{{"frame", Frame().frameGeometry()},
                                   {"panel", Panel().geometry()}};
    for (const QWidget* control : Panel().findChildren<QWidget*>())
      if (!control->objectName().isEmpty()) shown[control->objectName()] = control->geometry();
    return shown;
  };
  const auto before = geometries();
  QVERIFY(Frame().otherWizardsDock->isHidden());

  Import(Page({kPlayer, {"Quillon", "P S", "c D ?"}}));
  Action(ID_VIEW_FINISHED)->trigger();
  Action(ID_VIEW_FINISHED)->trigger();
  QCOMPARE(geometries(), before);
  QVERIFY(Frame().otherWizardsDock->isHidden());
  QCOMPARE(Frame().centralWidget(), &Panel());
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("WFPSD"));
  // Nothing is analysed for a closed view; opened, it shows the page's wizards.
  QVERIFY(View().Boxes().empty());
  OpenView();
  QCOMPARE(View().Boxes().size(), std::size_t(1));
  CompareWithCore(false);
}

// Opened, the dock takes its room from the panel and the window grows by that much, as far as
// the screen has room; closed, the window and the panel are as before.
void TestOtherWizards::windowGrowsForTheDock() {
  const QRect frame = Frame().frameGeometry();
  const QRect panel = Panel().geometry();
  const QRect screen = Frame().screen()->availableGeometry();
  OpenView();
  QTRY_VERIFY(Frame().frameGeometry().height() > frame.height());
  QCOMPARE(Frame().frameGeometry().width(), frame.width());
  QVERIFY(Frame().frameGeometry().height() <= screen.height());
  if (Frame().frameGeometry().height() < screen.height())
    QTRY_COMPARE(Panel().geometry(), panel);  // there was room for all of it
  else
    QVERIFY(Panel().height() < panel.height());
  QVERIFY(Frame().otherWizardsDock->geometry().top() >= Panel().geometry().bottom());

  Action(ID_VIEW_OTHER_WIZARDS)->trigger();
  QTRY_COMPARE(Frame().frameGeometry(), frame);
  QTRY_COMPARE(Panel().geometry(), panel);

  // A window sized otherwise while the dock was open keeps that size.
  OpenView();
  QTRY_VERIFY(Frame().frameGeometry().height() > frame.height());
  Frame().resize(Frame().width() + 20, Frame().height());
  QTRY_COMPARE(Frame().frameGeometry().width(), frame.width() + 20);
  const QSize resized = Frame().frameGeometry().size();
  Action(ID_VIEW_OTHER_WIZARDS)->trigger();
  QCOMPARE(Frame().frameGeometry().size(), resized);
}

void TestOtherWizards::closeBoxUnchecksTheItem() {
  OpenView();
  QVERIFY(Frame().otherWizardsDock->features() & QDockWidget::DockWidgetClosable);
  QCOMPARE(Frame().dockWidgetArea(Frame().otherWizardsDock), Qt::BottomDockWidgetArea);
  QVERIFY(Frame().otherWizardsDock->close());
  QVERIFY(!Action(ID_VIEW_OTHER_WIZARDS)->isChecked());
  QVERIFY(!View().isVisible());
  Action(ID_VIEW_OTHER_WIZARDS)->trigger();
  QVERIFY(Frame().otherWizardsDock->isVisible());
}

void TestOtherWizards::namesAsTheBoxesShowThem_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("shown");

  QTest::newRow("a name as it is") << "Quillon" << 2 << "Quillon";
  QTest::newRow("none: the wizard's place") << "" << 4 << "Wizard 4";
  QTest::newRow("blanks merged") << "Quillon \t the  Grey" << 2 << "Quillon the Grey";
  QTest::newRow("letters beyond ASCII") << "Zoë Ærenfeld" << 2 << "Zoë Ærenfeld";
  QTest::newRow("sixty characters are kept") << QString(60, 'q') << 2 << QString(60, 'q');
  QTest::newRow("a longer name is cut, with an ellipsis")
      << QString(61, 'q') << 2 << QString(60, 'q') + QChar(0x2026);
  QTest::newRow("a name line as long as a page")
      << QString(2'000'000, QChar(0x00e9)) << 2 << QString(60, QChar(0x00e9)) + QChar(0x2026);
  QTest::newRow("no half of a character beyond U+FFFF")
      << QString("q").repeated(59) + QString::fromUcs4(U"\U0001F9D9\U0001F9D9") << 2
      << QString("q").repeated(59) + QChar(0x2026);
}

void TestOtherWizards::namesAsTheBoxesShowThem() {
  QFETCH(QString, name);
  QFETCH(int, number);
  QFETCH(QString, shown);
  QCOMPARE(COtherWizardsView::WizardName(name.toStdString(), number), shown);
}

void TestOtherWizards::keyboardAndScreenReader() {
  OpenView();
  Import(Page({kPlayer, {"Tom & Jerry", "P S", "c D"}}));
  const COtherWizardBox& box = *View().Boxes()[0];
  // An ampersand in a name is no mnemonic.
  QCOMPARE(box.title(), QString("Tom && Jerry"));
  QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<COtherWizardBox*>(&box))
               ->text(QAccessible::Name),
           QString("Tom & Jerry"));
  const std::map<QWidget*, QString> names = {
      {box.leftHistoryEdit, "Tom & Jerry: left hand history"},
      {box.rightHistoryEdit, "Tom & Jerry: right hand history"},
      {box.leftFinishedList, "Tom & Jerry: left hand finished spells"},
      {box.rightFinishedList, "Tom & Jerry: right hand finished spells"},
      {box.leftNextList, "Tom & Jerry: left hand next spells"},
      {box.rightNextList, "Tom & Jerry: right hand next spells"}};
  for (const auto& [control, name] : names) {
    QCOMPARE(control->accessibleName(), name);
    QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), name);
  }
  QCOMPARE(Frame().otherWizardsDock->windowTitle(), QString("Other Wizards"));

  // Tab goes on from the panel's last list into the view, through the wizard's fields and
  // lists in reading order.
  Panel().rightNextList->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Panel().rightNextList));
  for (QWidget* next :
       {static_cast<QWidget*>(box.leftHistoryEdit), static_cast<QWidget*>(box.rightHistoryEdit),
        static_cast<QWidget*>(box.leftNextList), static_cast<QWidget*>(box.rightNextList)}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
  }
  // A toggle lays the panel out again; the focus stays in the view.
  Action(ID_VIEW_GESTURECOUNT)->trigger();
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box.rightNextList));
}

QTEST_MAIN(TestOtherWizards)
#include "test_other_wizards.moc"
