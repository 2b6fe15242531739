// The primary selection through the history field on a real X server: a middle click types
// the selection's first line where it is clicked, and an owner that answers slowly, never, or
// without end gives the field back soon, unchanged, as does Ctrl+Shift+Insert.
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>
#include <memory>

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

 private:
  // Another program takes the primary selection: xclip with `text`, or the test's owner in
  // `mode`; true once it holds it.
  bool OtherProgramSelects(const QByteArray& text, const QString& mode = QString());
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

QTEST_MAIN(TestSelectionX11)
#include "test_selection_x11.moc"
