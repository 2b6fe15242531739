/*
 * Runs the spell book and about dialogs against one live application and checks their text,
 * layout, focus and results. Table-driven tests build a small book or pick a language and help
 * address, construct the dialog directly with the main frame as parent, and read its child
 * widgets. The last test goes through the frame's commands instead: RunCommand queues a callback,
 * triggers the action, and the callback inspects and ends the modal dialog from inside its event
 * loop. The application object is shared by the test functions, so a book selected in one remains
 * selected afterwards.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>

#include "about_dlg.h"
#include "command_ids.h"
#include "kr/builtin_books.h"
#include "kr/spell.h"
#include "kr/version.h"
#include "main_frame.h"
#include "spell_book_dlg.h"
#include "spell_panel.h"
#include "tool_app.h"
#include "translations.h"

namespace {

// The two lists run in parallel: spell i gets gestures[i] and names[i], so `names` must be at
// least as long as `gestures`. The pairs may come in an order other than the one the dialog shows.
std::unique_ptr<kr::CSpellBook> MakeBook(const QString& name, const QStringList& gestures,
                                         const QStringList& names) {
  kr::CSpellBook::Builder book(name.toStdString());
  for (qsizetype i = 0; i < gestures.size(); ++i)
    book.AddSpell(gestures[i].toStdString(), names[i].toStdString());
  return std::make_unique<kr::CSpellBook>(book.Build());
}

// Passes the length along, since a string_view need not end in a null byte.
QString Text(std::string_view bytes) { return QString::fromUtf8(bytes.data(), bytes.size()); }

enum class Ending { Escape, Enter, OkButton, CloseBox };

// What a test saw of the modal dialog that a command opened.
struct SeenDialog {
  // Stays empty when no modal dialog was found, which makes the caller's class name check fail.
  QString className;
  QString title;
  // Kept only to compare its address with the main frame; not owned.
  QWidget* owner = nullptr;
  bool modal = false;
  // -1 until the dialog's finished signal arrives. That is distinct from Rejected (0), Accepted
  // (1) and the -2 of a forced end.
  int result = -1;
};

}  // namespace

class TestDialogs : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the other slots and cleanupTestCase once after them; each slot
  // ending in _data fills the table for the slot of the same name.
  void initTestCase();
  void cleanupTestCase();

  void spellBookLines_data();
  void spellBookLines();
  void builtInBookInBookOrder();
  void spellBookOkHasFocusFirst();
  void spellBookTextCopiesButDoesNotChange();
  void aboutBox_data();
  void aboutBox();
  void commandsOpenModalDialogs_data();
  void commandsOpenModalDialogs();

 private:
  // Triggers the command, ends the dialog it opens the given way, and reports what was open.
  SeenDialog RunCommand(std::uint32_t commandId, Ending ending);

  // Exists from initTestCase to cleanupTestCase, so it is torn down while the QApplication made by
  // QTEST_MAIN is still there.
  std::unique_ptr<CToolApp> app;
};

void TestDialogs::initTestCase() {
  app = std::make_unique<CToolApp>();
  app->InitInstance();
  QVERIFY(app->mainFrame);
}

void TestDialogs::cleanupTestCase() { app.reset(); }

void TestDialogs::spellBookLines_data() {
  QTest::addColumn<QString>("bookName");
  QTest::addColumn<QStringList>("gestures");
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("text");

  QTest::newRow("empty custom book")
      << "Custom (#812)" << QStringList() << QStringList() << "Custom (#812) spell book"
      << "";
  QTest::newRow("one spell, no line break after it")
      << "Custom (#1)" << QStringList{"SD"} << QStringList{"Magic Missile"}
      << "Custom (#1) spell book"
      << "SD - Magic Missile";
  // Book order is not plain byte order: by bytes the lowercase c (99) would come after S (83) and
  // W (87), putting cDPW last instead of first.
  QTest::newRow("duel 812's book, in book order")
      << "Custom (#812)" << QStringList{"cDPW", "SD", "WFP"}
      << QStringList{"Dispel Magic", "Magic Missile", "Cause Light Wounds"}
      << "Custom (#812) spell book"
      << "cDPW - Dispel Magic\nSD - Magic Missile\nWFP - Cause Light Wounds";
  // Trailing spaces belong to the name and must survive into the text. The spells are also handed
  // over in reverse, so this row fails if the insertion order is shown.
  QTest::newRow("name ending in spaces")
      << "Custom (#2)" << QStringList{"WFP", "SD"}
      << QStringList{"Cause Light Wounds  ", "Magic Missile"} << "Custom (#2) spell book"
      << "SD - Magic Missile\nWFP - Cause Light Wounds  ";
  // With the names equal, the gestures decide: DFW comes before WFP although it was added second.
  QTest::newRow("equal names, different gestures")
      << "Custom (#3)" << QStringList{"WFP", "DFW"}
      << QStringList{"Cause Light Wounds", "Cause Light Wounds"} << "Custom (#3) spell book"
      << "DFW - Cause Light Wounds\nWFP - Cause Light Wounds";
  // The caption shows two spaces before "spell book": the name's own trailing one and the
  // separator.
  QTest::newRow("book name with trailing space and non-ASCII")
      << QString::fromUtf8("Zauberbuch \u00e4 ") << QStringList{"PP"}
      << QStringList{QString::fromUtf8("Schild \u00fc")}
      << QString::fromUtf8("Zauberbuch \u00e4  spell book")
      << QString::fromUtf8("PP - Schild \u00fc");
}

void TestDialogs::spellBookLines() {
  QFETCH(QString, bookName);
  QFETCH(QStringList, gestures);
  QFETCH(QStringList, names);
  QFETCH(QString, caption);
  QFETCH(QString, text);

  const auto book = MakeBook(bookName, gestures, names);
  // The book is declared before the dialog that refers to it, so it is destroyed after it. The
  // dialog is not shown here; title and text must be complete once it is constructed.
  CSpellBookDlg dlg(*book, app->mainFrame);
  QCOMPARE(dlg.windowTitle(), caption);
  auto* spellText = dlg.findChild<QPlainTextEdit*>();
  QVERIFY(spellText);
  QCOMPARE(spellText->toPlainText(), text);
  // One block per spell, 3 for the three-spell row. A text document with nothing in it still has
  // one block, hence the lower bound of 1 for the empty book.
  QCOMPARE(spellText->document()->blockCount(), qMax(1, int(gestures.size())));
}

void TestDialogs::builtInBookInBookOrder() {
  for (const kr::BuiltInBookInfo& info : kr::kBuiltInBooks) {
    const auto book = kr::CreateBuiltInBook(info.kind);
    CSpellBookDlg dlg(*book, app->mainFrame);
    QCOMPARE(dlg.windowTitle(), Text(book->name()) + " spell book");
    const QStringList lines = dlg.findChild<QPlainTextEdit*>()->toPlainText().split('\n');
    // Splitting an empty text still gives one line, so this comparison also requires each built-in
    // book to hold at least one spell.
    QCOMPARE(lines.size(), qsizetype(book->count()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const kr::SpellView spell = book->spells()[std::size_t(i)];
      QCOMPARE(lines[i], Text(spell.gestures()) + " - " + Text(spell.name()));
      // Asks only that a spell does not sort before its predecessor, so neighbours that tie are
      // accepted.
      if (i > 0) QVERIFY(!kr::SortsBefore(spell, book->spells()[std::size_t(i) - 1]));
    }
  }
}

void TestDialogs::spellBookOkHasFocusFirst() {
  CSpellBookDlg dlg(*app->currentSpellBook, app->mainFrame);
  // open() shows the dialog modally but returns at once, unlike exec(), so the test can go on to
  // drive it. The wait that follows matters because QApplication::focusWidget() is meaningful only
  // once the window is active.
  dlg.open();
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
  auto* ok = dlg.findChild<QPushButton*>();
  auto* spellText = dlg.findChild<QPlainTextEdit*>();
  QVERIFY(ok && spellText);
  QCOMPARE(ok->text(), QString("OK"));
  QCOMPARE(QApplication::focusWidget(), ok);
  QVERIFY(ok->isDefault());

  // OK, then the list, in tab order; Enter from the list still ends the dialog.
  QTest::keyClick(ok, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), spellText);
  // Tab has to leave the text rather than be taken as input; focus then wraps back to OK, so the
  // two widgets form the whole tab cycle.
  QTest::keyClick(spellText, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), ok);
  QTest::keyClick(ok, Qt::Key_Return);
  QVERIFY(!dlg.isVisible());
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

void TestDialogs::spellBookTextCopiesButDoesNotChange() {
  const auto book = MakeBook("Custom (#5)", {"SD", "WFP"}, {"Magic Missile", "Cause Light Wounds"});
  CSpellBookDlg dlg(*book, app->mainFrame);
  dlg.open();
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
  auto* spellText = dlg.findChild<QPlainTextEdit*>();
  QCOMPARE(spellText->lineWrapMode(), QPlainTextEdit::NoWrap);
  QCOMPARE(spellText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QVERIFY(spellText->isReadOnly());

  spellText->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), spellText);
  // Typing, Delete and Backspace must all leave the text as it was, which the comparison after
  // them confirms.
  QTest::keyClicks(spellText, "xyz");
  QTest::keyClick(spellText, Qt::Key_Delete);
  QTest::keyClick(spellText, Qt::Key_Backspace);
  QCOMPARE(spellText->toPlainText(), QString("SD - Magic Missile\nWFP - Cause Light Wounds"));

  // Emptied first so that text left from earlier cannot satisfy the check below.
  QGuiApplication::clipboard()->clear();
  // Ctrl+End moves to the end of the text and Shift+Home selects back to the start of that line,
  // so the copy holds the second spell alone. As lines do not wrap, the start of the line is the
  // start of the spell.
  QTest::keyClick(spellText, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(spellText, Qt::Key_Home, Qt::ShiftModifier);
  QTest::keyClick(spellText, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("WFP - Cause Light Wounds"));
  dlg.reject();
}

void TestDialogs::aboutBox_data() {
  QTest::addColumn<QStringList>("languages");
  QTest::addColumn<QUrl>("help");  // what the help command opens
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("site");       // the notice's second line
  QTest::addColumn<QString>("visitText");  // with the help's address or the guide's path

  const QString web =
      "For the latest version and instructions visit %1 . Have fun and enjoy the battles on "
      "the Kestrel Rock!";
  const QString webDe = QString::fromUtf8(
      "Die neueste Version und eine Anleitung gibt es unter %1 . Viel Spaß bei den Duellen auf "
      "dem Kestrel Rock!");
  const QString guide =
      "For instructions read the user guide %1 . Have fun and enjoy the battles on the Kestrel "
      "Rock!";
  const QString guideDe = QString::fromUtf8(
      "Eine Anleitung steht im Benutzerhandbuch %1 . Viel Spaß bei den Duellen auf dem Kestrel "
      "Rock!");
  const QUrl page("https://kr.brightmoor-tools.org/kr/kr.html");
  const QString site = "https://kr.brightmoor-tools.org";
  // Only the path matters: the test does not create the file. The URL is built from the slash
  // form, while the dialog is expected to show the native separators.
  const QString installed = QDir::cleanPath(QDir::temp().filePath("kr/share/kr/help/kr.html"));
  const QString shown = QDir::toNativeSeparators(installed);
  const QString german = QString::fromUtf8("Info über kr");
  QTest::newRow("web page") << QStringList() << page << "About kr" << site
                            << web.arg(page.toString());
  QTest::newRow("web page, German")
      << QStringList{"de"} << page << german << site << webDe.arg(page.toString());
  QTest::newRow("guide") << QStringList() << QUrl::fromLocalFile(installed) << "About kr"
                         << QString() << guide.arg(shown);
  QTest::newRow("guide, German") << QStringList{"de"} << QUrl::fromLocalFile(installed) << german
                                 << QString() << guideDe.arg(shown);
  // An empty URL stands for a guide that was not found; the text then falls back to the bare file
  // name and the notice has no site line.
  QTest::newRow("guide missing") << QStringList() << QUrl() << "About kr" << QString()
                                 << guide.arg("kr.html");
}

void TestDialogs::aboutBox() {
  QFETCH(QStringList, languages);
  QFETCH(QUrl, help);
  QFETCH(QString, title);
  QFETCH(QString, site);
  QFETCH(QString, visitText);
  // Created before the dialog so that the row's languages are in place when its texts are looked
  // up. English rows follow German ones in the table, so a translation must not outlast its row.
  const CTranslations translations(languages, {QStringLiteral(KR_TRANSLATIONS_BUILD_DIR)});
  CAboutDlg dlg(app->mainFrame, help);
  dlg.open();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  QCOMPARE(dlg.windowTitle(), title);

  // The controls in the form's order: icon, version, notice, OK, and three more lines.
  const QList<QLabel*> labels = dlg.findChildren<QLabel*>();
  // The labels are picked by index below, so an added or removed one must stop the test here. The
  // indexes follow the object tree, not the screen: shortBlank is last in the list yet must lie
  // above visit.
  QCOMPARE(labels.size(), qsizetype(6));
  QLabel* icon = labels[0];
  QLabel* version = labels[1];
  QLabel* notice = labels[2];
  QLabel* blank = labels[3];
  QLabel* visit = labels[4];
  QLabel* shortBlank = labels[5];
  QVERIFY(!icon->pixmap().isNull());
  QCOMPARE(version->text(), QString("kr Version 2.1"));
  const QStringList noticeLines = notice->text().split('\n');
  QVERIFY(noticeLines.front().contains("Brightmoor Tools"));
  // Accepts a single year or a range of two, so the check does not depend on the current year.
  QVERIFY(noticeLines.front().contains(QRegularExpression("\\b20\\d\\d(-20\\d\\d)?\\b")));
  // The site of the web page, and no address at all without one.
  QCOMPARE(noticeLines.mid(1).join('\n'), site);
  QCOMPARE(blank->text(), QString());
  QCOMPARE(shortBlank->text(), QString());
  // A long path may break after each separator, where nothing more is shown.
  QCOMPARE(visit->text().remove(QChar(0x200B)), visitText);
  auto* ok = dlg.findChild<QPushButton*>();
  QCOMPARE(ok->text(), QString("OK"));
  QVERIFY(ok->isDefault());
  // Asks the dialog for its own focus widget, which works without the window being active; the
  // test has waited only for it to be exposed.
  QCOMPARE(dlg.focusWidget(), ok);

  // The arrangement: the icon left of one text column whose rows run top to bottom in the
  // form's order, OK at the bottom right under the column.
  const auto geo = [&](QWidget* w) { return QRect(w->mapTo(&dlg, QPoint()), w->size()); };
  // QRect::right() is the last column inside, left + width - 1, so a strict comparison means no
  // overlap: an icon 32 wide at x = 10 ends at 41, and the text may start at 42.
  QVERIFY(geo(icon).right() < geo(version).left());
  QVERIFY(geo(icon).top() < geo(notice).top());
  for (QLabel* label : {notice, blank, shortBlank, visit})
    QCOMPARE(geo(label).left(), geo(version).left());
  QVERIFY(geo(version).bottom() < geo(notice).top());
  QVERIFY(geo(notice).bottom() < geo(blank).top());
  QVERIFY(geo(blank).bottom() < geo(shortBlank).top());
  QVERIFY(geo(shortBlank).bottom() < geo(visit).top());
  QVERIFY(geo(visit).bottom() < geo(ok).top());
  QCOMPARE(geo(ok).right(), geo(visit).right());
  // Both labels are empty, so the difference in height must come from the layout and not from
  // their text.
  QVERIFY(geo(blank).height() > geo(shortBlank).height());
  // Every text shows in full with the platform's font.
  for (QLabel* label : {version, notice, visit}) {
    // The height needed is worked out for the width the label really got, so a longer translation
    // or path that wraps onto more lines is covered.
    QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
    QVERIFY(dlg.rect().contains(geo(label)));
  }
  QVERIFY(version->width() >= version->sizeHint().width());
  QVERIFY(dlg.rect().contains(geo(ok)));
  dlg.reject();
}

// trigger() does not return until the modal dialog ends, so the code that ends it has to be queued
// beforehand. The zero timer fires in the dialog's own event loop. Capturing `seen` by reference
// relies on this: the callback must run before trigger() returns.
SeenDialog TestDialogs::RunCommand(std::uint32_t commandId, Ending ending) {
  SeenDialog seen;
  QTimer::singleShot(0, this, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      // Nothing modal to end; close whatever dialog is up so the command returns.
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* stray = qobject_cast<QDialog*>(widget)) stray->reject();
      // `seen` keeps its defaults, so the caller's comparisons fail instead of the test hanging in
      // an open dialog.
      return;
    }
    // Recorded before the dialog is ended, as it may no longer exist afterwards.
    seen.className = dialog->metaObject()->className();
    seen.title = dialog->windowTitle();
    seen.owner = dialog->parentWidget();
    seen.modal = dialog->isModal();
    // Connected before the key or click, because finished is emitted while that event is being
    // handled.
    connect(dialog, &QDialog::finished, this, [&](int result) { seen.result = result; });
    // QTest sends keys straight to the given widget. Escape or Enter that the focused child does
    // not use passes up to the dialog, which is also the target when nothing has focus.
    QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    switch (ending) {
      case Ending::Escape:
        QTest::keyClick(focus, Qt::Key_Escape);
        break;
      case Ending::Enter:
        QTest::keyClick(focus, Qt::Key_Return);
        break;
      case Ending::OkButton:
        QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        break;
      case Ending::CloseBox:
        // QDialog treats closing its window as a rejection, so the expected result is the same as
        // for Escape.
        dialog->close();
        break;
    }
    if (dialog->isVisible()) dialog->done(-2);  // the key did nothing; end it anyway
  });
  app->mainFrame->Action(commandId)->trigger();
  return seen;
}

void TestDialogs::commandsOpenModalDialogs_data() {
  QTest::addColumn<uint>("commandId");
  QTest::addColumn<int>("ending");
  QTest::addColumn<QString>("className");
  QTest::addColumn<int>("result");

  const struct {
    const char* name;
    std::uint32_t id;
    const char* className;
  } commands[] = {{"About", kr::cmd::ID_APP_ABOUT, "CAboutDlg"},
                  {"Show Spell Book", kr::cmd::ID_SHOW_SPELLBOOK, "CSpellBookDlg"}};
  const struct {
    const char* name;
    Ending ending;
    int result;
  } endings[] = {{"Escape", Ending::Escape, QDialog::Rejected},
                 {"Enter", Ending::Enter, QDialog::Accepted},
                 {"OK", Ending::OkButton, QDialog::Accepted},
                 {"close box", Ending::CloseBox, QDialog::Rejected}};
  // Two commands times four endings give eight rows, named like "About, Escape". The ending is
  // stored as an int and cast back in the test.
  for (const auto& command : commands)
    for (const auto& end : endings)
      QTest::addRow("%s, %s", command.name, end.name)
          << uint(command.id) << int(end.ending) << command.className << end.result;
}

void TestDialogs::commandsOpenModalDialogs() {
  QFETCH(uint, commandId);
  QFETCH(int, ending);
  QFETCH(QString, className);
  QFETCH(int, result);

  // Gives the application a book with a known name, so the expected title of the spell book dialog
  // is fixed whichever book was selected before.
  app->SelectSpellBook(MakeBook("Custom (#812)", {"SD"}, {"Magic Missile"}));
  // Remembered by address: the later check wants the very same book object, not an equal
  // replacement.
  const kr::CSpellBook* book = app->currentSpellBook.get();
  const QString frameTitle = app->mainFrame->windowTitle();

  const SeenDialog seen = RunCommand(commandId, Ending(ending));

  QCOMPARE(seen.className, className);
  // The cast gives both sides the type QWidget*, which QCOMPARE needs to compare them.
  QCOMPARE(seen.owner, static_cast<QWidget*>(app->mainFrame));
  QVERIFY(seen.modal);
  QCOMPARE(seen.title, commandId == kr::cmd::ID_APP_ABOUT ? QString("About kr")
                                                          : QString("Custom (#812) spell book"));
  QCOMPARE(seen.result, result);
  // The dialog is gone and has changed nothing.
  QVERIFY(app->mainFrame->findChildren<QDialog*>().isEmpty());
  QCOMPARE(app->currentSpellBook.get(), book);
  QCOMPARE(app->mainFrame->windowTitle(), frameTitle);
}

// Supplies main() with a QApplication, which widgets require. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
