// The pieces of the window that only Windows has: the prompts of the system menu, which the
// frame reads from WM_MENUSELECT, and the lock keys, read from the key state. Needs the
// "windows" platform plugin: only it gives the frame a native window and its messages.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <QStatusBar>
#include <QtTest>

#include "lock_keys.h"
#include "ui_test_support.h"

class TestWindowsMessages : public QObject {
  Q_OBJECT
  AppFixture fixture;

  HWND Window() const { return reinterpret_cast<HWND>(fixture.Frame().winId()); }
  QStatusBar* Bar() const { return fixture.Frame().statusBar(); }
  // What the message pane area shows: the prompt, or the idle text when there is none.
  QString Shown() const {
    const QString prompt = Bar()->currentMessage();
    return prompt.isEmpty() && fixture.Frame().messagePane->isVisible()
               ? fixture.Frame().messagePane->text()
               : prompt;
  }
  void Select(UINT item, UINT flags, HMENU menu) {
    SendMessageW(Window(), WM_MENUSELECT, MAKEWPARAM(item, flags), reinterpret_cast<LPARAM>(menu));
  }
  void Highlight(UINT command) {
    Select(command, MF_SYSMENU | MF_HILITE, GetSystemMenu(Window(), FALSE));
  }
  void CloseMenu() { Select(0, 0xFFFF, nullptr); }

 private slots:
  void init() {
    QCOMPARE(QGuiApplication::platformName(), QString("windows"));
    QVERIFY(fixture.Start());
  }
  void cleanup() { fixture.Stop(); }

  void systemCommandShowsItsPrompt_data();
  void systemCommandShowsItsPrompt();
  void closingTheMenuShowsReady();
  void otherMenusLeaveThePane();
  void lockKeysFromTheKeyState_data();
  void lockKeysFromTheKeyState();
};

void TestWindowsMessages::systemCommandShowsItsPrompt_data() {
  QTest::addColumn<uint>("command");
  QTest::addColumn<QString>("prompt");
  // The table of prompts has its own test; these show the message reaching it.
  QTest::newRow("SC_SIZE") << uint(SC_SIZE) << "Change the window size";
  QTest::newRow("SC_CLOSE") << uint(SC_CLOSE)
                            << "Close the active window and prompts to save the documents";
  QTest::newRow("SC_RESTORE") << uint(SC_RESTORE) << "Restore the window to normal size";
  // An item without a prompt of its own clears the previous one.
  QTest::newRow("SC_KEYMENU") << uint(SC_KEYMENU) << "Ready";
}

void TestWindowsMessages::systemCommandShowsItsPrompt() {
  QFETCH(uint, command);
  QFETCH(QString, prompt);
  QCOMPARE(Shown(), QString("Ready"));
  Highlight(SC_MOVE);  // another prompt first: each item replaces the one before
  Highlight(command);
  QCOMPARE(Shown(), prompt);
}

void TestWindowsMessages::closingTheMenuShowsReady() {
  Highlight(SC_CLOSE);
  QCOMPARE(Shown(), QString("Close the active window and prompts to save the documents"));
  CloseMenu();
  QCOMPARE(Bar()->currentMessage(), QString());
  QCOMPARE(Shown(), QString("Ready"));
}

void TestWindowsMessages::otherMenusLeaveThePane() {
  Highlight(SC_SIZE);
  const QString shown = Shown();
  // The same number in the menu bar, and the system menu's own item as a popup, are not
  // system commands: the frame's actions give their prompts.
  Select(SC_MOVE, MF_HILITE, GetMenu(Window()));
  QCOMPARE(Shown(), shown);
  Select(0, MF_SYSMENU | MF_POPUP | MF_HILITE, GetSystemMenu(Window(), FALSE));
  QCOMPARE(Shown(), shown);
}

void TestWindowsMessages::lockKeysFromTheKeyState_data() {
  QTest::addColumn<bool>("caps");
  QTest::addColumn<bool>("num");
  QTest::addColumn<bool>("scroll");
  QTest::newRow("all off") << false << false << false;
  QTest::newRow("Caps Lock") << true << false << false;
  QTest::newRow("Num Lock") << false << true << false;
  QTest::newRow("Scroll Lock") << false << false << true;
  QTest::newRow("all on") << true << true << true;
}

void TestWindowsMessages::lockKeysFromTheKeyState() {
  QFETCH(bool, caps);
  QFETCH(bool, num);
  QFETCH(bool, scroll);
  BYTE keys[256] = {};
  QVERIFY(GetKeyboardState(keys));
  const auto toggle = [&keys](int key, bool on) {
    // The low bit is the toggle; the high bit (held down) must not count.
    keys[key] = BYTE(on ? 0x01 : 0x80);
  };
  toggle(VK_CAPITAL, caps);
  toggle(VK_NUMLOCK, num);
  toggle(VK_SCROLL, scroll);
  QVERIFY(SetKeyboardState(keys));

  QCOMPARE(ReadLockKeys(), std::optional<LockKeyState>(LockKeyState{caps, num, scroll}));
  CMainFrame& frame = fixture.Frame();
  frame.UpdateLockIndicators();
  QCOMPARE(frame.capsPane->text(), caps ? QString("CAP") : QString());
  QCOMPARE(frame.numPane->text(), num ? QString("NUM") : QString());
  QCOMPARE(frame.scrollPane->text(), scroll ? QString("SCRL") : QString());
}

QTEST_MAIN(TestWindowsMessages)
#include "test_windows_messages.moc"
