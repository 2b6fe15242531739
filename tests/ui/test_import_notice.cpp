/*
 * Brings a battle page into the running program by paste, followed clipboard, drop or page file,
 * in English and German, and compares the message pane's text with the sentence expected. A data
 * function crosses a table of cases with the two languages; the test then sets the language,
 * starts the program, fills both history fields, delivers the content and checks the notice and
 * whether anything changed. Outcomes that such a run cannot bring about are checked by calling
 * ImportNotice() directly. Translation and default locale are shared by the whole process, so they
 * are set before the program starts and put back after it has stopped.
 */
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

#include "command_ids.h"
#include "import_notice.h"
#include "kr/matching.h"
#include "kr/page_reader.h"
#include "page_file.h"
#include "translations.h"
#include "ui_test_support.h"

namespace {

// The ways a page comes in.
enum class Way { Paste, FollowClipboard, DroppedText, DroppedFile, PageFile };

// What the way in is given: a text, HTML alone, an image alone, or a file of the test's folder.
enum class Content { Text, Html, Image, File };

// Gives an empty array when the file cannot be opened, so a caller that needs the content has to
// check for that.
QByteArray TestData(const char* name) {
  QFile file(QDir(QStringLiteral(KR_TEST_DATA_DIR)).filePath(QString::fromLatin1(name)));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A page whose spell list holds one spell more than a book may, with histories after it.
QByteArray TooManySpells() {
  QByteArray page = "Spellbook for Game 9:\r\n";
  // Room for the largest allowed book and 64 bytes more, which covers the heading, the one extra
  // line and the ending: 23 + 5 + 29 = 57.
  page.reserve(qsizetype(kr::kMaxBookSpells) * 5 + 64);
  // The `<=` is what makes the book too long: counting from 0 up to and including the limit gives
  // one line more than the limit.
  for (std::size_t i = 0; i <= kr::kMaxBookSpells; ++i) page += "S a\r\n";
  return page + "Gestures\r\nLeft: W\r\nRight: S\r\n";
}

}  // namespace

// What the message pane says after an import, in English and German, for each way in.
class TestImportNotice : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before every row of the tests below, and cleanup() after it, so no row
  // inherits a language or a program from the one before.
  void init();
  void cleanup();

  // Qt Test calls the function with the suffix _data first and then runs the test of the same name
  // once for each row it added.
  void importSaysWhatItDid_data();
  void importSaysWhatItDid();
  void readsWithoutTextSayWhy_data();
  void readsWithoutTextSayWhy();

 private:
  // Speaks `language`, "en" or "de", its numbers written as its country writes them.
  void Speak(const QString& language);
  CMainFrame& Frame() { return fixture.Frame(); }
  CSpellPanel& Panel() { return fixture.Panel(); }

  // The default locale as it was before the row; Speak() replaces it and cleanup() puts it back.
  QLocale locale_;
  // Declared before the fixture, so that it is destroyed after it: the program never outlives the
  // translation it runs under.
  std::unique_ptr<CTranslations> translations_;
  AppFixture fixture;
};

// A default-constructed QLocale is a copy of the current default, so this has to run before
// Speak() changes it.
void TestImportNotice::init() { locale_ = QLocale(); }

// Undoes a row in reverse order: the program stops while its translation still exists, then the
// translation goes, then the locale returns.
void TestImportNotice::cleanup() {
  fixture.Stop();
  translations_.reset();
  QLocale::setDefault(locale_);
}

// Has to be called before the program starts, and before any expected text is compared.
void TestImportNotice::Speak(const QString& language) {
  const bool german = language == "de";
  translations_ = std::make_unique<CTranslations>(
      QStringList{language}, QStringList{QStringLiteral(KR_TRANSLATIONS_BUILD_DIR)});
  // English is the language of the source texts, so it has no translation and its name is empty.
  // For German this also shows that the translation was found in the build folder.
  QCOMPARE(translations_->language(), german ? QString("de") : QString());
  // The countries fix the separators in numbers: the same limit reads 1,000,000 in English and
  // 1.000.000 in German.
  QLocale::setDefault(german ? QLocale(QLocale::German, QLocale::Germany)
                             : QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestImportNotice::importSaysWhatItDid_data() {
  QTest::addColumn<QString>("language");
  // The enums travel through the table as int, which needs no metatype declaration; the test casts
  // them back.
  QTest::addColumn<int>("way");
  QTest::addColumn<int>("content");
  QTest::addColumn<QString>("file");  // its name; the content of a file, or what is given
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("notice");  // "%1": the reason the file cannot be read
  // Whether the window title or one of the history fields has to differ after the import.
  QTest::addColumn<bool>("changes");

  const QByteArray duel = TestData("battle812.txt");
  const QByteArray twoWizards = TestData("turn7.txt");
  const QByteArray savedPage = TestData("turn7.html");
  // Stops here when test data is missing, rather than letting the rows fail later with misleading
  // notices.
  QVERIFY(!duel.isEmpty() && !twoWizards.isEmpty() && !savedPage.isEmpty());
  // One more wizard at the end of the two-wizard page turns "1 other wizard" into "2 other
  // wizards", which checks the plural form.
  const QByteArray threeWizards = twoWizards + "Marrow\r\nLeft: S\r\nRight: D\r\n";
  const QByteArray noPage = "hello, see you next turn";
  const QByteArray tooMany = TooManySpells();
  // A name longer than the window shows of a book's, cut after 200 characters.
  const QString longNumber(300, 'x');
  // "Custom (#" has 9 characters, so 191 of the number's 300 fill the 200 that are shown. The
  // ellipsis follows them, and the closing bracket falls to the cut.
  const QString longName = "Custom (#" + longNumber.left(191) + QChar(0x2026);
  const char* const game812 = "Game 812: 3 spells; histories of 5 and 5 turns";
  const char* const spiel812 = "Spiel 812: 3 Zauber; Gesten aus 5 und 5 Zügen";
  const char* const withOther = "Game 812: 4 spells; histories of 5 and 5 turns; 1 other wizard";
  const char* const mitAnderem =
      "Spiel 812: 4 Zauber; Gesten aus 5 und 5 Zügen; 1 anderer Zauberer";
  // The limit is written out here with its separators, so these two texts depend on the locale
  // that Speak() sets as well as on the translation.
  const char* const refused =
      "Battle page refused: its spell list holds more than 1,000,000 spells";
  const char* const abgelehnt =
      "Duellseite abgelehnt: ihre Zauberliste hat mehr als 1.000.000 Zauber";

  // Both notices are QString, since some are put together from longName. The plain literals are
  // converted from UTF-8, which keeps the umlauts whole.
  const struct {
    const char* name;
    Way way;
    Content content;
    // The name also appears in the notices about files, so the two have to be changed together.
    const char* file;
    QByteArray text;
    QString english;
    QString german;
    bool changes;
  } cases[] = {
      {"a page", Way::Paste, Content::Text, "", duel, game812, spiel812, true},
      {"a page, lines in LF", Way::FollowClipboard, Content::Text, "", TestData("battle812_lf.txt"),
       game812, spiel812, true},
      {"a page of two wizards", Way::FollowClipboard, Content::Text, "", twoWizards, withOther,
       mitAnderem, true},
      {"a page of three wizards", Way::DroppedText, Content::Text, "", threeWizards,
       "Game 812: 4 spells; histories of 5 and 5 turns; 2 other wizards",
       "Spiel 812: 4 Zauber; Gesten aus 5 und 5 Zügen; 2 andere Zauberer", true},
      {"a saved HTML page", Way::PageFile, Content::File, "turn7.html", savedPage, withOther,
       mitAnderem, true},
      {"a saved HTML page dropped", Way::DroppedFile, Content::File, "turn7.html", savedPage,
       withOther, mitAnderem, true},
      {"HTML alone", Way::Paste, Content::Html, "", savedPage, withOther, mitAnderem, true},
      {"HTML alone", Way::FollowClipboard, Content::Html, "", savedPage, withOther, mitAnderem,
       true},
      {"HTML alone", Way::DroppedText, Content::Html, "", savedPage, withOther, mitAnderem, true},
      {"a book only", Way::Paste, Content::Text, "",
       "Spellbook for Game 9:\r\nSD Magic Missile\r\nGestures\r\n", "Game 9: 1 spell; no history",
       "Spiel 9: 1 Zauber; keine Gesten", true},
      {"an empty book without a number", Way::Paste, Content::Text, "",
       "Spellbook for Game \r\nGestures\r\n", "Custom (#): no spells; no history",
       "Custom (#): keine Zauber; keine Gesten", true},
      {"a book named otherwise, a left history", Way::PageFile, Content::File, "duel.txt",
       "Spellbook for Game 5: (turn 3)\r\nSD Magic Missile\r\nWFP Cause Light Wounds\r\n"
       "Gestures\r\nLeft: W F\r\n",
       "Custom (#5 (turn 3)): 2 spells; a left history of 2 turns",
       "Custom (#5 (turn 3)): 2 Zauber; Gesten der linken Hand aus 2 Zügen", true},
      {"markup in a book's name", Way::Paste, Content::Text, "",
       "Spellbook for Game <b>7</b>\r\nSD Magic Missile\r\nGestures\r\n",
       "Custom (#<b>7</b>): 1 spell; no history", "Custom (#<b>7</b>): 1 Zauber; keine Gesten",
       true},
      {"a long book name", Way::Paste, Content::Text, "",
       "Spellbook for Game " + longNumber.toUtf8() + "\r\nSD Magic Missile\r\nGestures\r\n",
       longName + ": 1 spell; no history", longName + ": 1 Zauber; keine Gesten", true},
      {"histories only", Way::DroppedText, Content::Text, "", "Left: S D\r\nRight: W W P\r\n",
       "No spell book; histories of 2 and 3 turns", "Kein Zauberbuch; Gesten aus 2 und 3 Zügen",
       true},
      {"histories of one turn", Way::Paste, Content::Text, "", "LH:W\nRH: S\n",
       "No spell book; histories of 1 and 1 turn", "Kein Zauberbuch; Gesten aus 1 und 1 Zug", true},
      {"a left history only", Way::Paste, Content::Text, "", "Turn 3\nLH:W F P\n",
       "No spell book; a left history of 3 turns",
       "Kein Zauberbuch; Gesten der linken Hand aus 3 Zügen", true},
      // A full stop and an illegal character take no turn.
      {"a right history only", Way::Paste, Content::Text, "", "Turn 3\nRH: W . x\n",
       "No spell book; a right history of 1 turn",
       "Kein Zauberbuch; Gesten der rechten Hand aus 1 Zug", true},
      {"no page", Way::Paste, Content::Text, "", noPage, "The clipboard holds no battle page",
       "Die Zwischenablage enthält keine Duellseite", false},
      {"no page", Way::FollowClipboard, Content::Text, "", noPage,
       "The clipboard holds no battle page", "Die Zwischenablage enthält keine Duellseite", false},
      {"no page", Way::DroppedText, Content::Text, "", noPage,
       "The dropped text holds no battle page", "Der abgelegte Text enthält keine Duellseite",
       false},
      {"no page", Way::PageFile, Content::File, "notes.txt", noPage,
       "notes.txt holds no battle page", "notes.txt enthält keine Duellseite", false},
      {"an empty text", Way::Paste, Content::Text, "", "", "The clipboard holds no text",
       "Die Zwischenablage enthält keinen Text", false},
      {"an image", Way::Paste, Content::Image, "", "", "The clipboard holds no text",
       "Die Zwischenablage enthält keinen Text", false},
      {"an image", Way::FollowClipboard, Content::Image, "", "", "The clipboard holds no text",
       "Die Zwischenablage enthält keinen Text", false},
      {"a missing file", Way::PageFile, Content::File, "missing.txt", "",
       "Cannot open missing.txt: %1", "missing.txt lässt sich nicht öffnen: %1", false},
      {"a file larger than a page", Way::DroppedFile, Content::File, "huge.txt", "",
       "Cannot open huge.txt: %1", "huge.txt lässt sich nicht öffnen: %1", false},
      {"too many spells", Way::Paste, Content::Text, "", tooMany, refused, abgelehnt, false},
      {"too many spells", Way::PageFile, Content::File, "big book.txt", tooMany, refused, abgelehnt,
       false},
  };
  // Indexed by the value of Way, so the order here has to be that of the enum.
  const char* const ways[] = {"Paste", "Follow Clipboard", "dropped text", "dropped file",
                              "page file"};
  // The way is part of the row's name because cases such as "HTML alone" and "no page" occur once
  // for each of several ways.
  for (const char* language : {"en", "de"})
    for (const auto& c : cases)
      QTest::addRow("%s, %s, %s", language, c.name, ways[int(c.way)])
          << QString(language) << int(c.way) << int(c.content) << QString(c.file) << c.text
          << (QString(language) == "de" ? c.german : c.english) << c.changes;
}

// Whatever a page holds, and however it comes, the message pane says what was imported, or
// why nothing changed; no window but the frame appears.
void TestImportNotice::importSaysWhatItDid() {
  QFETCH(QString, language);
  QFETCH(int, way);
  QFETCH(int, content);
  QFETCH(QString, file);
  QFETCH(QByteArray, text);
  QFETCH(QString, notice);
  QFETCH(bool, changes);

  // Language and locale are in place before the program starts, so whatever it builds while
  // starting is already in them.
  Speak(language);
  QVERIFY(fixture.Start());
  // Known histories to compare with afterwards. A refused page has to leave both exactly like
  // this.
  Panel().leftHistoryEdit->setText("WF");
  Panel().rightHistoryEdit->setText("S");
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The clipboard gets a text of its own before following is switched on, so the row's content
  // arrives later, as a change the program sees while it follows.
  if (Way(way) == Way::FollowClipboard) {
    clipboard->setText("Turn 1");
    Frame().Action(kr::cmd::ID_VIEW_FOLLOW_CLIPBOARD)->trigger();
  }
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // Only rows with Content::File use the path; for the others the file name is empty.
  const QString path = dir.filePath(file);
  if (Content(content) == Content::File) {
    QFile page(path);
    if (file == "huge.txt") {
      // Sparse: one byte more than the limit, without writing it.
      QVERIFY(page.open(QIODevice::WriteOnly));
      QVERIFY(page.resize(qint64(kr::kMaxPageBytes) + 1));
    } else if (file != "missing.txt") {
      QVERIFY(page.open(QIODevice::WriteOnly));
      // The file closes at the end of this block, so its content is written out before the program
      // reads it.
      QCOMPARE(page.write(text), text.size());
    }
  }
  // Only notices about files that cannot be read carry the placeholder, so it also tells which
  // rows expect such a failure.
  const bool unreadable = notice.contains("%1");
  if (unreadable) {
    QString reason;
    // The reason is asked for here rather than written into the table, so the test does not depend
    // on its wording. It then takes the place of "%1" in the expected notice.
    QVERIFY(!ReadPageFileText(PageFilePathOf(path), reason));
    notice = notice.arg(reason);
  }
  // Makes a new object at each call, since QClipboard::setMimeData() takes ownership of what it is
  // given. Only one format is set, so a row with HTML alone offers no plain text to fall back on.
  const auto mime = [&] {
    auto* data = new QMimeData;
    if (Content(content) == Content::Html) data->setHtml(QString::fromUtf8(text));
    if (Content(content) == Content::Text) data->setText(QString::fromUtf8(text));
    if (Content(content) == Content::Image) data->setImageData(QImage(4, 4, QImage::Format_RGB32));
    if (Content(content) == Content::File) data->setUrls({QUrl::fromLocalFile(path)});
    return data;
  };
  // Taken after following is switched on and just before the content is delivered, so a title that
  // differs later is the import's doing.
  const QString title = Frame().windowTitle();

  switch (Way(way)) {
    case Way::Paste:
      clipboard->setMimeData(mime());
      Frame().Action(kr::cmd::ID_EDIT_PASTE)->trigger();
      break;
    case Way::FollowClipboard:
      // Following needs no command: the change of the clipboard is the trigger. The test runs no
      // event loop before it reads the message pane, so the notice has to be there when this call
      // returns.
      clipboard->setMimeData(mime());
      break;
    case Way::DroppedText:
      // The point lies in the panel but is given in the frame's coordinates, because the frame is
      // what the drop is sent to.
      QVERIFY(Drop(Frame(), mime(), Panel().mapTo(&Frame(), QPoint(30, 30))));
      break;
    case Way::DroppedFile:
      // Unlike a dropped text, a dropped file has to be read as well, so the drop runs inside
      // ReadingPageFile() and both have to succeed.
      QVERIFY(ReadingPageFile(Frame(), [&] {
        QVERIFY(Drop(Frame(), mime(), Panel().mapTo(&Frame(), QPoint(30, 30))));
      }));
      break;
    case Way::PageFile: {
      const std::optional<PageImport> read = OpenedPageFile(Frame(), path);
      QVERIFY(read);
      // Unreadable is for files that cannot be read at all. notes.txt and "big book.txt" can be
      // read and are refused for their content, so they must not report it.
      QCOMPARE(read->unread == Unread::Unreadable, unreadable);
      break;
    }
  }

  QCOMPARE(Frame().messagePane->text(), notice);
  // A page's text is outside input: shown as it is, never as markup.
  QCOMPARE(Frame().messagePane->textFormat(), Qt::PlainText);
  // One difference is enough: a book without histories shows in the title, while histories without
  // a book show in the fields.
  const bool changed = Frame().windowTitle() != title || Panel().leftHistoryEdit->text() != "WF" ||
                       Panel().rightHistoryEdit->text() != "S";
  QCOMPARE(changed, changes);
  // A message box or other dialog would be a visible top-level widget of its own, so this catches
  // an import that reports in a window instead of the pane.
  for (QWidget* window : QApplication::topLevelWidgets())
    QVERIFY(!window->isVisible() || window == &Frame());
}

void TestImportNotice::readsWithoutTextSayWhy_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<int>("source");
  QTest::addColumn<int>("unread");
  QTest::addColumn<QString>("notice");

  // The clipboard's owner and limits as the X11 reader finds them (tests/ui/
  // test_selection_x11.cpp), and memory that runs out, which no test can make happen here.
  const struct {
    const char* name;
    PageSource source;
    Unread unread;
    const char* english;
    const char* german;
  } cases[] = {
      {"an owner that does not answer", PageSource::Clipboard, Unread::NoAnswer,
       "The program that holds the clipboard did not answer in time",
       "Das Programm, dem die Zwischenablage gehört, hat nicht rechtzeitig geantwortet"},
      {"more on the clipboard than a page", PageSource::Clipboard, Unread::TooLarge,
       "The clipboard's text is larger than 256 MiB",
       "Der Text in der Zwischenablage ist größer als 256 MiB"},
      {"a dropped text larger than a page", PageSource::Drop, Unread::TooLarge,
       "The dropped text is larger than 256 MiB", "Der abgelegte Text ist größer als 256 MiB"},
      {"no memory for the page", PageSource::Clipboard, Unread::NoMemory,
       "There is not enough memory to read the battle page",
       "Für die Duellseite reicht der Speicher nicht"},
  };
  // Every case runs in both languages. The German texts are decoded from UTF-8 for their umlauts.
  for (const char* language : {"en", "de"})
    for (const auto& c : cases)
      QTest::addRow("%s, %s", language, c.name)
          << QString(language) << int(c.source) << int(c.unread)
          << QString::fromUtf8(QString(language) == "de" ? c.german : c.english);
}

// Needs no running program, only the language. cleanup() still calls the fixture's Stop(), which
// therefore has to cope with a program that was never started.
void TestImportNotice::readsWithoutTextSayWhy() {
  QFETCH(QString, language);
  QFETCH(int, source);
  QFETCH(int, unread);
  QFETCH(QString, notice);

  Speak(language);
  // Only the source and the reason are given; the import's other members keep their defaults, as
  // for a read that brought no text.
  QCOMPARE(ImportNotice({.source = PageSource(source), .unread = Unread(unread)}), notice);
}

QTEST_MAIN(TestImportNotice)
#include "test_import_notice.moc"
