/*
 * Checks which language the window, its dialogs and Qt's own texts speak for a given list of
 * preferred languages, and that the texts as written return when no translation applies. Tests of
 * the whole window go through Start(), which sets up the translation and then the program;
 * cleanup() takes them down in the opposite order. Other tests call the text functions directly or
 * make a short-lived CTranslations themselves. An installed translation changes texts for the
 * whole process, so each test relies on the previous one having removed its own.
 */
#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>
#include <optional>

#include "about_dlg.h"
#include "command_ids.h"
#include "hand_texts.h"
#include "kr/gestures.h"
#include "kr/version.h"
#include "spell_book_dlg.h"
#include "translations.h"
#include "ui_test_support.h"
#include "user_guide.h"

#ifndef Q_OS_WIN
#include <QPrintDialog>
#include <QPrinter>
#endif

using namespace kr::cmd;

namespace {

const QStringList kBuildTranslations{QStringLiteral(KR_TRANSLATIONS_BUILD_DIR)};

// The menu bar's titles, and each menu's item texts, separators left out.
QStringList MenuTitles(const QMenuBar* bar) {
  QStringList titles;
  for (const QAction* menu : bar->actions()) titles << menu->text();
  return titles;
}

// The letter after the "&" of a menu text, upper-cased; empty if there is none.
QString Mnemonic(const QString& text) {
  const qsizetype at = text.indexOf('&');
  // An "&" at the very end has no letter after it and counts as none. "KR &NoMonsters" gives "N".
  return at < 0 || at + 1 >= text.size() ? QString() : text.mid(at + 1, 1).toUpper();
}

}  // namespace

class TestTranslations : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this after every test and every data row, also after a failed check, so a test
  // may return early without leaving a window or translation behind.
  void cleanup();

  void englishStatusLineIsKrAnalyzes_data();
  void englishStatusLineIsKrAnalyzes();
  void germanWindow();
  void noTranslationKeepsTheTextsAsWritten();
  void mnemonicsAreUniqueInEachMenu_data();
  void mnemonicsAreUniqueInEachMenu();
  void languageChoice_data();
  void languageChoice();
  void qtTextsFollowTheLanguage();
  void localeCSpeaksTheSourceLanguage_data();
  void localeCSpeaksTheSourceLanguage();

 private:
  // Starts the program with the translation for `languages` installed, as main() does.
  bool Start(const QStringList& languages);
  // Frame() and Panel() may be used only after Start() has returned true: the application object
  // they go through is null before that and after cleanup().
  CMainFrame& Frame() { return fixture.Frame(); }
  CSpellPanel& Panel() { return fixture.Panel(); }

  // Declared before the fixture so that it is destroyed after it, the order cleanup() keeps too.
  std::unique_ptr<CTranslations> translations;
  AppFixture fixture;
};

bool TestTranslations::Start(const QStringList& languages) {
  // The translation comes first because texts fetched while the window is being built are in the
  // language installed at that moment. Call cleanup() before a second Start(): the new object is
  // constructed before the assignment releases the old one.
  translations = std::make_unique<CTranslations>(languages, kBuildTranslations);
  return fixture.Start();
}

void TestTranslations::cleanup() {
  // The window goes before its translation. Both calls do nothing when there is nothing to
  // release, so tests that never call Start() need no special case.
  fixture.Stop();
  translations.reset();
}

void TestTranslations::englishStatusLineIsKrAnalyzes_data() {
  QTest::addColumn<QString>("history");
  QTest::newRow("empty") << "";
  QTest::newRow("one gesture") << "B";
  QTest::newRow("one illegal") << "BFq";
  QTest::newRow("only illegal") << "x";
  QTest::newRow("a full stop counts") << "B.F";
  // Three bytes in UTF-8 but two characters, so a count of bytes on one side alone would show.
  QTest::newRow("a two-byte character is one") << QString::fromUtf8("B\u00e4");
  QTest::newRow("a long history") << QString(4096, 'W') + "xy";
}

// With no translation the window's status line is kr-analyze's, which stays English.
void TestTranslations::englishStatusLineIsKrAnalyzes() {
  QFETCH(QString, history);
  const std::string bytes = history.toStdString();
  // Expected texts come from the core, not from literals, so a change of wording or counting on
  // one side only fails here. No window is started.
  QCOMPARE(StatusLine(Hand::Left, bytes),
           QString::fromStdString(kr::StatusLine("Left Hand", bytes)));
  QCOMPARE(StatusLine(Hand::Right, bytes),
           QString::fromStdString(kr::StatusLine("Right Hand", bytes)));
}

// The window as a German player sees it: menus, prompts, tooltips, the title, the status
// lines, the captions and both dialogs.
void TestTranslations::germanWindow() {
  QVERIFY(Start({"de-DE", "de"}));
  // This names the translation found, not the locale asked for: "de-DE" is served by "de".
  QCOMPARE(translations->language(), QString("de"));

  QCOMPARE(MenuTitles(Frame().menuBar()),
           QStringList({"&Datei", "&Bearbeiten", "&Ansicht", "&Zauberbuch", "&Hilfe"}));
  QCOMPARE(Frame().Action(ID_EDIT_PASTE)->text(), QString("&Einfügen\tStrg+V"));
  QCOMPARE(Frame().Action(ID_EDIT_PASTE)->statusTip(),
           QString("Fügt den Inhalt der Zwischenablage ein"));
  // The cast gives null if the action has no tool button on the bar, hence the check before the
  // tooltip is read.
  auto* print =
      qobject_cast<QToolButton*>(Frame().toolBar->widgetForAction(Frame().Action(ID_FILE_PRINT)));
  QVERIFY(print);
  QCOMPARE(print->toolTip(), QString("Drucken"));
  // The book names stay the game's.
  QCOMPARE(Frame().Action(ID_BOOK_NOMONSTERS)->text(), QString("KR &NoMonsters"));
  QCOMPARE(Frame().windowTitle(), QString("kr - Zauberbuch KR Standard"));
  QCOMPARE(Frame().messagePane->text(), QString("Bereit"));

  Frame().Action(ID_VIEW_GESTURECOUNT)->trigger();
  Frame().Action(ID_VIEW_FINISHED)->trigger();
  // A fresh program already holds one gesture, which tests the singular; the counts 3 and 0 below
  // test the plural.
  QCOMPARE(Panel().leftStatusLine->text(), QString("Linke Hand: 1 Geste"));
  Panel().leftHistoryEdit->setText("BFq");
  Panel().rightHistoryEdit->setText("");
  // The illegal "q" is counted twice over: among the 3 gestures and as the 1 illegal. No events
  // are processed in between, so the line must change within setText().
  QCOMPARE(Panel().leftStatusLine->text(), QString("Linke Hand: 3 Gesten, 1 ungültig"));
  QCOMPARE(Panel().rightStatusLine->text(), QString("Rechte Hand: 0 Gesten"));
  QCOMPARE(Panel().statusIcon->toolTip(),
           QString::fromUtf8("Gesten nicht stimmig: 3 und 0 Gesten, 1 ungültig"));
  // Now both hands have 3 gestures, so the text gives the number once ("je 3") instead of "3 und
  // 0"; the "q" keeps the warning up.
  Panel().rightHistoryEdit->setText("BFP");
  QCOMPARE(Panel().statusIcon->toolTip(),
           QString::fromUtf8("Gesten nicht stimmig: je 3 Gesten, 1 ungültig"));
  Panel().rightHistoryEdit->setText("");
  QCOMPARE(Panel().finishedCaption->text(), QString("Vollendete Zauber"));
  QCOMPARE(Panel().nextCaption->text(), QString("Nächste Zauber"));
  QCOMPARE(Panel().leftHistoryEdit->accessibleName(), QString("Gesten der linken Hand"));
  QCOMPARE(HandName(Hand::Right), QString("Rechte Hand"));

  // Both dialogs live on the stack and so are gone before cleanup() deletes the frame that is
  // their parent.
  CAboutDlg about(&Frame());
  QCOMPARE(about.windowTitle(), QString("Info über kr"));
  const QList<QLabel*> labels = about.findChildren<QLabel*>();
  QVERIFY(labels.size() > 4);
  // The web page where the build names a real host, the user guide otherwise.
  const QString visit =
      IsRealHelpHost(QStringLiteral(KR_HELP_HOST))
          ? QStringLiteral("Die neueste Version und eine Anleitung gibt es unter ")
          : QStringLiteral("Eine Anleitung steht im Benutzerhandbuch ");
  // The index depends on the order in which the dialog creates its labels; a new label ahead of
  // this one shifts it.
  QVERIFY2(labels[4]->text().startsWith(visit), qPrintable(labels[4]->text()));
  QCOMPARE(about.findChild<QPushButton*>()->text(), QString("OK"));

  CSpellBookDlg book(*fixture.app->currentSpellBook, &Frame());
  QCOMPARE(book.windowTitle(), QString("Zauberbuch KR Standard"));
}

// Once the translation is gone, a program started afresh shows the texts as written, byte
// for byte.
void TestTranslations::noTranslationKeepsTheTextsAsWritten() {
  // Starting in German first gives the second half its meaning: it shows that the translation was
  // really removed, not merely never installed.
  QVERIFY(Start({"de"}));
  QCOMPARE(Frame().windowTitle(), QString("kr - Zauberbuch KR Standard"));
  // Called by hand between the two starts; Qt Test's own call at the end then handles the second
  // program.
  cleanup();

  QVERIFY(Start({}));
  QCOMPARE(translations->language(), QString());
  QCOMPARE(MenuTitles(Frame().menuBar()),
           QStringList({"&File", "&Edit", "&View", "&Spell Book", "&Help"}));
  QCOMPARE(Frame().Action(ID_EDIT_PASTE)->statusTip(), QString("Insert Clipboard contents"));
  QCOMPARE(Frame().windowTitle(), QString("kr - KR Standard spell book"));
  Frame().Action(ID_VIEW_GESTURECOUNT)->trigger();
  QCOMPARE(Panel().leftStatusLine->text(), QString("Left Hand: 1 gesture"));
  Panel().leftHistoryEdit->setText("BFq");
  QCOMPARE(Panel().leftStatusLine->text(), QString("Left Hand: 3 gestures, 1 illegal"));
  CAboutDlg about(&Frame());
  QCOMPARE(about.windowTitle(), QString("About kr"));
}

void TestTranslations::mnemonicsAreUniqueInEachMenu_data() {
  QTest::addColumn<QStringList>("languages");
  QTest::newRow("English") << QStringList();
  QTest::newRow("German") << QStringList{"de"};
}

// Alt and a letter must reach one item: one mnemonic per text, none twice in a menu or in
// the menu bar.
void TestTranslations::mnemonicsAreUniqueInEachMenu() {
  QFETCH(QStringList, languages);
  QVERIFY(Start(languages));
  // The first entry is the menu bar itself, so its titles are held to the same rule as the items
  // of a menu.
  QList<QList<QAction*>> menus{Frame().menuBar()->actions()};
  // Every title in the bar must have a menu, as the pointer is not checked. Menus nested deeper
  // would not be entered.
  for (const QAction* menu : Frame().menuBar()->actions()) menus << menu->menu()->actions();
  for (const QList<QAction*>& items : menus) {
    QStringList seen;
    for (const QAction* item : items) {
      if (item->isSeparator()) continue;
      // Upper-casing makes "&s" and "&S" clash, as they are the same key.
      const QString mnemonic = Mnemonic(item->text());
      QVERIFY2(!mnemonic.isEmpty(), qPrintable(item->text()));
      QVERIFY2(!seen.contains(mnemonic), qPrintable(item->text() + " after " + seen.join(' ')));
      seen << mnemonic;
    }
  }
}

void TestTranslations::languageChoice_data() {
  QTest::addColumn<QStringList>("languages");
  QTest::addColumn<bool>("withTranslations");
  QTest::addColumn<QString>("language");  // empty: the texts stay English

  QTest::newRow("German") << QStringList{"de-DE", "de"} << true << "de";
  QTest::newRow("Austrian German") << QStringList{"de-AT"} << true << "de";
  QTest::newRow("French first, German next") << QStringList{"fr-FR", "fr", "de"} << true << "de";
  // English needs no translation, so it ends the search although German follows; French in the row
  // above has none and is passed over.
  QTest::newRow("English first, German next") << QStringList{"en-US", "en", "de"} << true << "";
  QTest::newRow("British English") << QStringList{"en-GB"} << true << "";
  QTest::newRow("French only") << QStringList{"fr-FR"} << true << "";
  QTest::newRow("no languages") << QStringList() << true << "";
  QTest::newRow("an unknown name, then German") << QStringList{"xx-unknown", "de"} << true << "de";
  QTest::newRow("German, but no translations there") << QStringList{"de"} << false << "";
}

void TestTranslations::languageChoice() {
  QFETCH(QStringList, languages);
  QFETCH(bool, withTranslations);
  QFETCH(QString, language);

  // Declared before the translations so that the directory outlasts them.
  const QTemporaryDir empty;
  const CTranslations chosen(languages,
                             withTranslations ? kBuildTranslations : QStringList{empty.path()});
  QCOMPARE(chosen.language(), language);
  // Checks that the choice took effect, not just that it was reported; this works without a
  // window.
  QCOMPARE(HandName(Hand::Left), language.isEmpty() ? QString("Left Hand") : QString("Linke Hand"));
}

// Qt's own texts come in the same language: the standard buttons and, where Qt draws it,
// the print dialog.
void TestTranslations::qtTextsFollowTheLanguage() {
  // Makes a new box for each call, so the text is fetched under the translation in force at that
  // moment. The "&" is removed because styles differ in whether they show a mnemonic.
  const auto cancelText = [] {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text().remove('&');
  };
  QCOMPARE(cancelText(), QString("Cancel"));
  {
    // The block bounds the translation's life: the last check, after its end, shows that Qt's
    // texts go back to English.
    const CTranslations german({"de"}, kBuildTranslations);
    // Tells a missing Qt translation apart from a wrong button text.
    QVERIFY(german.hasQtTranslation());
    QCOMPARE(cancelText(), QString("Abbrechen"));
#ifndef Q_OS_WIN
    QPrinter printer;
    QPrintDialog dialog(&printer);
    QCOMPARE(dialog.windowTitle(), QString("Drucken"));
#endif
  }
  QCOMPARE(cancelText(), QString("Cancel"));
}

void TestTranslations::localeCSpeaksTheSourceLanguage_data() {
  QTest::addColumn<QByteArray>("variable");
  QTest::addColumn<QByteArray>("value");
  QTest::addColumn<bool>("none");
  QTest::newRow("LANG=C") << QByteArray("LANG") << QByteArray("C") << true;
  QTest::newRow("LANG=C.UTF-8") << QByteArray("LANG") << QByteArray("C.UTF-8") << true;
  QTest::newRow("LC_ALL=POSIX") << QByteArray("LC_ALL") << QByteArray("POSIX") << true;
  QTest::newRow("LC_MESSAGES=C") << QByteArray("LC_MESSAGES") << QByteArray("C") << true;
  // The counterpart to the rows above: with a real locale the list must not be empty.
  QTest::newRow("LANG=de_DE.UTF-8") << QByteArray("LANG") << QByteArray("de_DE.UTF-8") << false;
}

// A C locale asks for the texts as written, even where LANGUAGE names other languages, as the
// C library's messages do.
void TestTranslations::localeCSpeaksTheSourceLanguage() {
#ifdef Q_OS_WIN
  QSKIP("the locale variables are a Unix convention");
#else
  QFETCH(QByteArray, variable);
  QFETCH(QByteArray, value);
  QFETCH(bool, none);
  const char* variables[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
  // An optional keeps a variable that was unset apart from one set to an empty value, so each is
  // restored exactly.
  QList<std::optional<QByteArray>> saved;
  for (const char* name : variables)
    saved << (qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
  // All are cleared first, or an LC_ALL from the machine running the test would outrank the row's
  // LANG.
  for (const char* name : variables) qunsetenv(name);
  qputenv("LANGUAGE", "de");
  qputenv(variable.constData(), value);

  // The result is kept and compared only after the environment is restored: a failing QCOMPARE
  // returns at once and would leave the changed variables to later rows.
  const bool empty = CTranslations::SystemUiLanguages().isEmpty();

  for (qsizetype i = 0; i < saved.size(); ++i) {
    if (saved[i])
      qputenv(variables[i], *saved[i]);
    else
      qunsetenv(variables[i]);
  }
  QCOMPARE(empty, none);
#endif
}

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
