// The primary selection through the history field on a real X server: a middle click types
// the selection's first line where it is clicked, and an owner that answers slowly, never, or
// without end gives the field back soon, unchanged, as does Ctrl+Shift+Insert. The reader
// says why an owner gave no text, and reads one that offers HTML alone.
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "clipboard_text.h"
#include "command_ids.h"
#include "import_notice.h"
#include "ui_test_support.h"

// Xlib after Qt: its macros (None, Bool, KeyPress...) would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

// A figure of the process's memory in /proc/self/status, "VmRSS:" or "VmHWM:" (the most it
// has held), in MiB; -1 if there is none.
long MemoryMiB(const QByteArray& field) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(field.size()).trimmed().split(' ').front().toLong() / 1024;
  return -1;
}

// Makes the most the process has held what it holds now.
bool ResetPeakMemory() {
  QFile refs("/proc/self/clear_refs");
  return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

}  // namespace

class TestSelectionX11 : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void selectionIsTyped_data();
  void selectionIsTyped();
  void ownerThatDoesNotHandItOver_data();
  void ownerThatDoesNotHandItOver();
  void readSaysWhyThereIsNoText_data();
  void readSaysWhyThereIsNoText();
  void htmlAloneIsReadAsItsText_data();
  void htmlAloneIsReadAsItsText();

 private:
  // Another program takes the primary selection: xclip with `text`, or the test's owner in
  // `mode`; true once it holds it.
  bool OtherProgramSelects(const QByteArray& text, const QString& mode = QString());
  // The test's owner takes the clipboard with `arguments`; true once it holds it.
  bool OwnerTakesClipboard(const QStringList& arguments);
  // Pastes the selection into the left field at character `index` as `how` says: a middle
  // click there, or Ctrl+Shift+Insert with the cursor there.
  void PasteAt(int index, const QString& how);

  AppFixture fixture;
  std::unique_ptr<Display, DisplayCloser> other;
  std::unique_ptr<QProcess> owner;
};

void TestSelectionX11::initTestCase() {
  if (QGuiApplication::platformName() != "xcb") QSKIP("needs the X11 platform (xvfb_qt_test.sh)");
  other.reset(XOpenDisplay(nullptr));
  QVERIFY(other);
}

void TestSelectionX11::init() {
  fixture.app = std::make_unique<CToolApp>();
  fixture.app->InitInstance();
  QVERIFY(fixture.app->mainFrame);
  QVERIFY(QTest::qWaitForWindowExposed(&fixture.Frame()));
  fixture.Frame().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&fixture.Frame()));
}

void TestSelectionX11::cleanup() {
  if (owner) {
    owner->kill();
    owner->waitForFinished();
    owner.reset();
  }
  fixture.Stop();
}

bool TestSelectionX11::OtherProgramSelects(const QByteArray& text, const QString& mode) {
  owner = std::make_unique<QProcess>();
  if (mode.isEmpty()) {
    owner->start("xclip", {"-quiet", "-selection", "primary", "-i"});
    if (!owner->waitForStarted()) return false;
    owner->write(text);
    owner->closeWriteChannel();
  } else {
    owner->start(qEnvironmentVariable("KR_CLIPBOARD_OWNER"), {"--primary", mode});
    if (!owner->waitForStarted()) return false;
  }
  const Atom primary = XA_PRIMARY;
  const auto held = [&] {
    const Window holder = XGetSelectionOwner(other.get(), primary);
    return holder != 0 && !QGuiApplication::clipboard()->ownsSelection();
  };
  return QTest::qWaitFor(held, 10000);
}

bool TestSelectionX11::OwnerTakesClipboard(const QStringList& arguments) {
  owner = std::make_unique<QProcess>();
  owner->start(qEnvironmentVariable("KR_CLIPBOARD_OWNER"), arguments);
  if (!owner->waitForStarted()) return false;
  const Atom clipboard = XInternAtom(other.get(), "CLIPBOARD", False);
  const auto held = [&] {
    return XGetSelectionOwner(other.get(), clipboard) != 0 &&
           !QGuiApplication::clipboard()->ownsClipboard();
  };
  return QTest::qWaitFor(held, 10000);
}

void TestSelectionX11::PasteAt(int index, const QString& how) {
  QLineEdit* field = fixture.Panel().leftHistoryEdit;
  int x = 0;
  while (x < field->width() && field->cursorPositionAt(QPoint(x, field->height() / 2)) < index) ++x;
  const QPoint at(x, field->height() / 2);
  if (how == "middle click") {
    QTest::mouseClick(field, Qt::MiddleButton, Qt::NoModifier, at);
  } else {
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, at);
    QTest::keyClick(field, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
  }
}

void TestSelectionX11::selectionIsTyped_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("index");
  QTest::addColumn<QByteArray>("selection");
  QTest::addColumn<QString>("after");

  for (const QString how : {"middle click", "Ctrl+Shift+Insert"}) {
    QTest::addRow("%s at the end, the first line", qPrintable(how))
        << how << "BW" << 2 << QByteArray("F P\r\nLeft: S\r\n") << "BWF P";
    QTest::addRow("%s at the start", qPrintable(how))
        << how << "BW" << 0 << QByteArray("SD") << "SDBW";
    QTest::addRow("%s in the middle, without the tab", qPrintable(how))
        << how << "BWF" << 1 << QByteArray("P\tP\n") << "BPPWF";
  }
}

void TestSelectionX11::selectionIsTyped() {
  QFETCH(QString, how);
  QFETCH(QString, before);
  QFETCH(int, index);
  QFETCH(QByteArray, selection);
  QFETCH(QString, after);

  QLineEdit* field = fixture.Panel().leftHistoryEdit;
  field->setText(before);
  QVERIFY(OtherProgramSelects(selection));
  PasteAt(index, how);
  QCOMPARE(field->text(), after);
  QCOMPARE(fixture.Frame().windowTitle(), QString("kr - KR Standard spell book"));
}

void TestSelectionX11::ownerThatDoesNotHandItOver_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("mode");
  for (const QString how : {"middle click", "Ctrl+Shift+Insert"})
    for (const QString mode : {"silent", "trickle", "endless"})
      QTest::addRow("%s, %s owner", qPrintable(how), qPrintable(mode)) << how << mode;
}

// The field is given back within the clipboard's patience, as it was, and the read holds no
// more than a page may, twice over for a moment.
void TestSelectionX11::ownerThatDoesNotHandItOver() {
  QFETCH(QString, how);
  QFETCH(QString, mode);

  QLineEdit* field = fixture.Panel().leftHistoryEdit;
  field->setText("BWF");
  QVERIFY(OtherProgramSelects(QByteArray(), mode));
  if (!ResetPeakMemory()) QSKIP("the system keeps no peak memory that can be reset");
  const long before = MemoryMiB("VmRSS:");
  QElapsedTimer clock;
  clock.start();
  PasteAt(1, how);
  const qint64 waited = clock.elapsed();
  QVERIFY2(waited < 2500, qPrintable(QString("held the field for %1 ms").arg(waited)));
  QCOMPARE(field->text(), QString("BWF"));
  const long more = MemoryMiB("VmHWM:") - before;
  QVERIFY2(before > 0 && more < 600, qPrintable(QString("took %1 MiB more").arg(more)));
}

void TestSelectionX11::readSaysWhyThereIsNoText_data() {
  QTest::addColumn<QString>("mode");
  QTest::addColumn<int>("unread");
  QTest::addColumn<QString>("notice");
  const QString late = "The program that holds the clipboard did not answer in time";
  QTest::newRow("silent") << "silent" << int(Unread::NoAnswer) << late;
  QTest::newRow("trickle") << "trickle" << int(Unread::NoAnswer) << late;
  // Read with a limit of 4 MiB, which the owner's 1 MiB pieces pass at once.
  QTest::newRow("endless") << "endless" << int(Unread::TooLarge)
                           << "The clipboard's text is larger than 256 MiB";
}

// What a read of the clipboard that gives no text says, and the message pane after Paste.
void TestSelectionX11::readSaysWhyThereIsNoText() {
  QFETCH(QString, mode);
  QFETCH(int, unread);
  QFETCH(QString, notice);

  QVERIFY(OwnerTakesClipboard({mode}));
  const ClipboardRead read =
      CClipboardSource(QClipboard::Clipboard).Read(0, {}, kClipboardPatience, 4 << 20);
  QVERIFY(!read.text);
  QCOMPARE(int(read.unread), unread);
  QVERIFY(read.owner != 0);
  QVERIFY(!read.skipped);
  QCOMPARE(ImportNotice(ReadClipboardPage(read)), notice);

  // Asked again, an owner that is to be passed by is not asked at all.
  const ClipboardRead skipped = CClipboardSource(QClipboard::Clipboard).Read(read.owner);
  QVERIFY(skipped.skipped && !skipped.text);
  QCOMPARE(skipped.owner, read.owner);

  if (mode == "endless") return;  // the whole read, up to 256 MiB, is the X11 owner test's
  fixture.Frame().Action(kr::cmd::ID_EDIT_PASTE)->trigger();
  QCOMPARE(fixture.Frame().messagePane->text(), notice);
  QCOMPARE(fixture.Frame().windowTitle(), QString("kr - KR Standard spell book"));
}

void TestSelectionX11::htmlAloneIsReadAsItsText_data() {
  QTest::addColumn<QString>("encoding");
  QTest::newRow("UTF-8") << "UTF-8";
  QTest::newRow("UTF-16, little-endian") << "UTF-16LE";
  QTest::newRow("UTF-16, big-endian") << "UTF-16BE";
}

// An owner that offers nothing but text/html (UTF-8, or UTF-16 after a byte order mark) is
// read as the browser's copy of the page would read: Paste imports the page.
void TestSelectionX11::htmlAloneIsReadAsItsText() {
  QFETCH(QString, encoding);

  QFile page(QStringLiteral(KR_TEST_DATA_DIR "/turn7.html"));
  QVERIFY(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  QByteArray bytes = html.toUtf8();
  if (encoding != "UTF-8") {
    const bool little = encoding == "UTF-16LE";
    QStringEncoder encode(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    bytes = QByteArray(little ? "\xFF\xFE" : "\xFE\xFF", 2) + QByteArray(encode(html));
  }
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QFile offered(dir.filePath("offered.html"));
  QVERIFY(offered.open(QIODevice::WriteOnly));
  QCOMPARE(offered.write(bytes), bytes.size());
  offered.close();

  QVERIFY(OwnerTakesClipboard({"html", offered.fileName()}));
  fixture.Frame().Action(kr::cmd::ID_EDIT_PASTE)->trigger();
  QCOMPARE(fixture.Frame().windowTitle(), QString("kr - Custom (#812) spell book"));
  QCOMPARE(fixture.Panel().leftHistoryEdit->text(), QString("WFPSD"));
  QCOMPARE(fixture.Panel().rightHistoryEdit->text(), QString("->P?P"));
  QCOMPARE(fixture.Frame().messagePane->text(),
           QString("Game 812: 4 spells; histories of 5 and 5 turns; 1 other wizard"));
}

QTEST_MAIN(TestSelectionX11)
#include "test_selection_x11.moc"
