#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>
#include <vector>

#include "command_ids.h"
#include "main_frame.h"
#include "page_file_reader.h"
#include "spell_list.h"
#include "spell_panel.h"
#include "tool_app.h"
#include "translations.h"
#include "ui_test_support.h"

namespace {

// The page of duel 812, and one of another game, with other histories.
constexpr char kDuel812[] =
    "Duel 812, turn 7\r\nSpellbook for Game 812:\r\n\r\ncDPW: Dispel Magic\r\n"
    "SD Magic Missile\r\nWFP  Cause Light Wounds\r\nGestures\r\nLeft: W F P S D\r\n"
    "Right: - > P ? P\r\n";
constexpr char kDuel9[] =
    "Spellbook for Game 9:\r\nSD Magic Missile\r\nGestures\r\n"
    "Left: S S\r\nRight: D D\r\n";

// What the owner heard of page files: one entry per import of a file.
struct Heard {
  std::vector<PageImport> files;

  explicit Heard(CMainFrame& frame) {
    QObject::connect(&frame, &CMainFrame::pageRead, &frame, [this](const PageImport& page) {
      if (page.source == PageSource::File) files.push_back(page);
    });
  }
};

}  // namespace

// File > Open and the page files that the window reads beside its thread: kr FILE, the
// command, and files dropped.
class TestOpenPage : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void openAsksForAFileAndReadsIt_data();
  void openAsksForAFileAndReadsIt();
  void openCancelledChangesNothing();
  void fileIsReadOnceTheWindowHasPainted();
  void newerFileTakesThePlaceOfOneBeingRead();
  void windowClosedWhileAFileIsRead();

 private:
  CMainFrame& Frame() { return fixture.Frame(); }
  CSpellPanel& Panel() { return fixture.Panel(); }
  // Writes `text` to the file `name` in the test's folder; its path.
  QString Write(const QString& name, const QByteArray& text);
  // The page of game 9 after `megabytes` MB of blanks, whose read is under way for a while.
  QString WriteLarge(int megabytes) {
    return Write("large.txt", QByteArray(megabytes << 20, ' ') + kDuel9);
  }

  AppFixture fixture;
  std::unique_ptr<QTemporaryDir> dir;
};

void TestOpenPage::init() {
  dir = std::make_unique<QTemporaryDir>();
  QVERIFY(dir->isValid());
  QVERIFY(fixture.Start());
}

void TestOpenPage::cleanup() {
  fixture.Stop();
  dir.reset();
}

QString TestOpenPage::Write(const QString& name, const QByteArray& text) {
  const QString path = dir->filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return QString();
  return path;
}

void TestOpenPage::openAsksForAFileAndReadsIt_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("filter");

  const char* english = "Battle pages (*.txt *.htm *.html);;All files (*)";
  const char* german = "Duellseiten (*.txt *.htm *.html);;Alle Dateien (*)";
  QTest::newRow("the menu item") << "en"
                                 << "item"
                                 << "Open Battle Page" << english;
  // The frame's accelerator, wherever the focus is: a history field would take other keys.
  QTest::newRow("Ctrl+O in a history field") << "en"
                                             << "field"
                                             << "Open Battle Page" << english;
  QTest::newRow("Ctrl+O in a list") << "en"
                                    << "list"
                                    << "Open Battle Page" << english;
  QTest::newRow("the menu item, in German") << "de"
                                            << "item"
                                            << "Duellseite öffnen" << german;
}

// The command asks the platform's file dialog (here its stand-in) for a page, with the frame as
// its parent and filters for battle pages, and reads the file chosen as kr FILE does.
void TestOpenPage::openAsksForAFileAndReadsIt() {
  QFETCH(QString, language);
  QFETCH(QString, how);
  QFETCH(QString, caption);
  QFETCH(QString, filter);

  fixture.Stop();
  const CTranslations translations({language}, {QStringLiteral(KR_TRANSLATIONS_BUILD_DIR)});
  QVERIFY(fixture.Start());
  const QString path = Write(QString::fromUtf8("Duell 812 – Zug 7.txt"), kDuel812);
  QVERIFY(!path.isEmpty());
  int asked = 0;
  Frame().askPageFile = [&](QWidget* parent, const QString& shownCaption,
                            const QString& shownFilter) {
    ++asked;
    [&] {
      QCOMPARE(parent, &Frame());
      QCOMPARE(shownCaption, caption);
      QCOMPARE(shownFilter, filter);
    }();
    return path;
  };

  QAction* open = Frame().Action(kr::cmd::ID_FILE_OPEN);
  QVERIFY(open);
  const std::optional<PageImport> read = ReadingPageFile(Frame(), [&] {
    if (how == "item") {
      open->trigger();
      return;
    }
    QWidget* target = how == "field" ? static_cast<QWidget*>(Panel().leftHistoryEdit)
                                     : static_cast<QWidget*>(Panel().leftNextList);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_O, Qt::ControlModifier);
  });
  QCOMPARE(asked, 1);
  QVERIFY(read);
  QCOMPARE(read->fileName, QString::fromUtf8("Duell 812 – Zug 7.txt"));
  QCOMPARE(Frame().windowTitle(), language == "de" ? QString("kr - Zauberbuch Custom (#812)")
                                                   : QString("kr - Custom (#812) spell book"));
  // Ctrl+O typed nothing into the field.
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("WFPSD"));
  QCOMPARE(Panel().rightHistoryEdit->text(), QString("->P?P"));
  QCOMPARE(Frame().messagePane->text(),
           language == "de" ? QString::fromUtf8("Spiel 812: 3 Zauber; Gesten aus 5 und 5 Zügen")
                            : QString("Game 812: 3 spells; histories of 5 and 5 turns"));
}

void TestOpenPage::openCancelledChangesNothing() {
  Heard heard(Frame());
  Frame().askPageFile = [](QWidget*, const QString&, const QString&) { return QString(); };
  const QString title = Frame().windowTitle();
  Frame().Action(kr::cmd::ID_FILE_OPEN)->trigger();
  QTest::qWait(200);
  QVERIFY(heard.files.empty());
  QCOMPARE(Frame().windowTitle(), title);
  QCOMPARE(Frame().messagePane->text(), QString("Ready"));
}

// kr FILE names the file before the window has been shown: the window paints first, saying
// that it reads the file, and imports it after, so that no file holds its first paint.
void TestOpenPage::fileIsReadOnceTheWindowHasPainted() {
  fixture.Stop();
  const QString path = Write("duel.txt", kDuel812);
  QVERIFY(!path.isEmpty());
  // The frame's paints, counted as they come, and how many there were when the page came.
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  std::optional<int> paintsBeforeImport;
  fixture.app = std::make_unique<CToolApp>();
  fixture.app->InitInstance();
  Frame().installEventFilter(&counter);
  QObject::connect(&Frame(), &CMainFrame::pageRead, &Frame(),
                   [&](const PageImport&) { paintsBeforeImport = counter.paints; });

  Frame().OpenPageFile(PageFilePathOf(path));
  QCOMPARE(Frame().messagePane->text(), QString("Reading duel.txt..."));
  QVERIFY(!Frame().pageFileReader->Reading());
  QTRY_VERIFY_WITH_TIMEOUT(paintsBeforeImport.has_value(), 10000);
  QVERIFY2(*paintsBeforeImport > 0, "the page was imported before the window painted");
  QCOMPARE(Frame().windowTitle(), QString("kr - Custom (#812) spell book"));
  QCOMPARE(Frame().messagePane->text(), QString("Game 812: 3 spells; histories of 5 and 5 turns"));
}

// A file opened while another is being read takes its place: only the newer one is imported,
// however the two reads end.
void TestOpenPage::newerFileTakesThePlaceOfOneBeingRead() {
  const QString first = WriteLarge(64);
  const QString second = Write("duel.txt", kDuel812);
  QVERIFY(!first.isEmpty() && !second.isEmpty());
  Heard heard(Frame());
  Frame().OpenPageFile(PageFilePathOf(first));
  Frame().OpenPageFile(PageFilePathOf(second));
  QTRY_COMPARE_WITH_TIMEOUT(heard.files.size(), std::size_t{1}, 10000);
  QCOMPARE(heard.files.front().fileName, QString("duel.txt"));
  // Whatever the first read gives, once it ends, is dropped.
  QTest::qWait(1000);
  QCOMPARE(heard.files.size(), std::size_t{1});
  QVERIFY(!Frame().pageFileReader->Reading());
  QCOMPARE(Frame().windowTitle(), QString("kr - Custom (#812) spell book"));
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("WFPSD"));

  // Opened on its own, the large page imports.
  QVERIFY(OpenedPageFile(Frame(), first));
  QCOMPARE(Frame().windowTitle(), QString("kr - Custom (#9) spell book"));
  QCOMPARE(Panel().leftHistoryEdit->text(), QString("SS"));
}

// The window closed while a file is being read: the read is stopped and waited for, and
// nothing of it arrives after.
void TestOpenPage::windowClosedWhileAFileIsRead() {
  const QString path = WriteLarge(128);
  QVERIFY(!path.isEmpty());
  Frame().OpenPageFile(PageFilePathOf(path));
  QVERIFY(Frame().pageFileReader->Reading());
  fixture.Stop();
  QTest::qWait(100);
  QVERIFY(fixture.Start());
  QCOMPARE(fixture.Frame().windowTitle(), QString("kr - KR Standard spell book"));
}

QTEST_MAIN(TestOpenPage)
#include "test_open_page.moc"
