// The lock-key panes on a real X server: another program toggling a lock key shows at once,
// though the window never sees the key.
#include <QLabel>
#include <QtTest>
#include <memory>

#include "command_ids.h"
#include "ui_test_support.h"

// Xlib after Qt: its macros (None, Bool, KeyPress...) would clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

}  // namespace

class TestLockKeysX11 : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void otherProgramTogglesLocks_data();
  void otherProgramTogglesLocks();

 private:
  // Locks or unlocks the modifier of `keysym` as another program on the display would.
  void Lock(KeySym keysym, bool on);

  AppFixture fixture;
  std::unique_ptr<Display, DisplayCloser> other;
};

void TestLockKeysX11::initTestCase() {
  if (QGuiApplication::platformName() != "xcb") QSKIP("needs the X11 platform (xvfb_qt_test.sh)");
  other.reset(XOpenDisplay(nullptr));
  QVERIFY(other);
}

void TestLockKeysX11::init() {
  // Without a window manager the window is given the focus once it is on the screen.
  fixture.app = std::make_unique<CToolApp>();
  fixture.app->InitInstance();
  QVERIFY(QTest::qWaitForWindowExposed(&fixture.Frame()));
  fixture.Frame().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&fixture.Frame()));
}

void TestLockKeysX11::cleanup() {
  fixture.Stop();
  Lock(XK_Caps_Lock, false);
  Lock(XK_Num_Lock, false);
}

void TestLockKeysX11::Lock(KeySym keysym, bool on) {
  const unsigned mask = XkbKeysymToModifiers(other.get(), keysym);
  QVERIFY2(mask != 0, "the key is no modifier in this keymap");
  XkbLockModifiers(other.get(), XkbUseCoreKbd, mask, on ? mask : 0);
  XFlush(other.get());
}

void TestLockKeysX11::otherProgramTogglesLocks_data() {
  QTest::addColumn<unsigned long>("keysym");
  QTest::addColumn<QString>("pane");
  QTest::addColumn<QString>("text");
  // The frame names each pane after its command id.
  const auto pane = [](std::uint32_t id) { return QStringLiteral("indicator%1").arg(id); };
  QTest::newRow("Caps Lock") << (unsigned long)XK_Caps_Lock << pane(kr::cmd::ID_INDICATOR_CAPS)
                             << "CAP";
  QTest::newRow("Num Lock") << (unsigned long)XK_Num_Lock << pane(kr::cmd::ID_INDICATOR_NUM)
                            << "NUM";
}

// The window has not been told of any key, yet its pane follows the server's light.
void TestLockKeysX11::otherProgramTogglesLocks() {
  QFETCH(unsigned long, keysym);
  QFETCH(QString, pane);
  QFETCH(QString, text);
  auto* label = fixture.Frame().findChild<QLabel*>(pane);
  QVERIFY(label);
  QCOMPARE(label->text(), QString());

  Lock(keysym, true);
  QTRY_COMPARE(label->text(), text);
  Lock(keysym, false);
  QTRY_COMPARE(label->text(), QString());
}

QTEST_MAIN(TestLockKeysX11)
#include "test_lock_keys_x11.moc"
