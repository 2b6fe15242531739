#include <QAction>
#include <QActionGroup>
#include <QImage>
#include <QKeySequence>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

#include "app_resources.h"
#include "command_ids.h"
#include "system_menu.h"
#include "ui_test_support.h"

// The frame's commands as its form and code make them: ids, prompts, keys and pictures.
class TestResources : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(fixture.Start()); }
  void cleanup() { fixture.Stop(); }

  void everyCommandHasOneActionWithItsTexts();
  void menuTextsHaveOneMnemonic();
  void acceleratorKeysReachTheirCommands();
  void systemMenuPrompts_data();
  void systemMenuPrompts();
  void iconsAreCompiledInAndDrawn();

 private:
  CMainFrame& Frame() { return fixture.Frame(); }
  // The actions that a menu item or a toolbar button shows.
  QList<QAction*> ShownActions();

  AppFixture fixture;
};

QList<QAction*> TestResources::ShownActions() {
  QList<QAction*> shown;
  for (QAction* menu : Frame().menuBar()->actions())
    for (QAction* item : menu->menu()->actions())
      if (!item->isSeparator() && !shown.contains(item)) shown << item;
  for (QAction* button : Frame().toolBar->actions())
    if (!button->isSeparator() && !shown.contains(button)) shown << button;
  return shown;
}

void TestResources::everyCommandHasOneActionWithItsTexts() {
  using namespace kr::cmd;
  // Each command id with the text of its action: the menu item's, or for a command that only
  // keys reach, its name.
  const QMap<std::uint32_t, QString> commands = {
      {ID_APP_EXIT, "E&xit"},
      {ID_FILE_OPEN, "&Open...\tCtrl+O"},
      {ID_FILE_PRINT, "&Print"},
      {ID_EDIT_PASTE, "&Paste\tCtrl+V"},
      {ID_VIEW_GESTURECOUNT, "&Gesture Count"},
      {ID_VIEW_FINISHED, "&Finished Spells"},
      {ID_VIEW_TOOLBAR, "&Toolbar"},
      {ID_VIEW_STATUS_BAR, "&Status Bar"},
      {ID_VIEW_FOLLOW_CLIPBOARD, "Follow &Clipboard"},
      {ID_VIEW_ALWAYS_ON_TOP, "Always on To&p"},
      {ID_VIEW_OTHER_WIZARDS, "Other &Wizards"},
      {ID_BOOK_STANDARD, "KR &Standard"},
      {ID_BOOK_CLASSIC, "KR &Classic"},
      {ID_BOOK_NOMONSTERS, "KR &NoMonsters"},
      {ID_BOOK_HEXBINDERS, "&Hexbinders"},
      {ID_SHOW_SPELLBOOK, "Show Spell &Book"},
      {ID_APP_ABOUT, "&About"},
      {ID_HELP_REMOTE, "&Help (remote)"},
      {ID_EDIT_COPY, "Copy"},
      {ID_EDIT_CUT, "Cut"},
      {ID_EDIT_UNDO, "Undo"},
      {ID_NEXT_PANE, "Next Pane"},
      {ID_PREV_PANE, "Previous Pane"},
  };
  // Every command's action carries its own id, and the frame finds it by that id.
  QMap<std::uint32_t, QString> found;
  for (QAction* action : Frame().findChildren<QAction*>()) {
    // The commands are the frame's own actions and those of its Spell Book group; the menus'
    // and the bars' actions are Qt's.
    if (action->parent() != &Frame() && !qobject_cast<QActionGroup*>(action->parent())) continue;
    const std::uint32_t id = CommandId(*action);
    QVERIFY2(!found.contains(id), qPrintable(action->objectName()));
    found.insert(id, action->text());
    QCOMPARE(Frame().Action(id), action);
  }
  QCOMPARE(found, commands);
  QVERIFY(!Frame().Action(1));

  // What a user can point at has a prompt; a toolbar button also has a tooltip.
  for (QAction* action : ShownActions())
    QVERIFY2(!action->statusTip().isEmpty(), qPrintable(action->text()));
  for (QAction* button : Frame().toolBar->actions())
    if (!button->isSeparator()) QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->text()));
  QCOMPARE(Frame().messagePane->text(), QString("Ready"));
}

void TestResources::menuTextsHaveOneMnemonic() {
  for (QAction* menu : Frame().menuBar()->actions()) {
    QCOMPARE(menu->text().count('&'), 1);
    for (QAction* item : menu->menu()->actions()) {
      const QString text = item->text();
      if (item->isSeparator())
        QVERIFY(text.isEmpty());
      else
        QVERIFY2(text.count('&') == 1 && !text.endsWith('&'), qPrintable(text));
    }
  }
}

// The accelerator table: each key is one key, bound to one command, and the frame's
// actions have no other keys.
void TestResources::acceleratorKeysReachTheirCommands() {
  using namespace kr::cmd;
  const QMap<QString, std::uint32_t> table = {
      {"Ctrl+C", ID_EDIT_COPY},   {"Ctrl+V", ID_EDIT_PASTE},    {"Alt+Backspace", ID_EDIT_UNDO},
      {"Shift+Del", ID_EDIT_CUT}, {"F6", ID_NEXT_PANE},         {"Shift+F6", ID_PREV_PANE},
      {"Ctrl+Ins", ID_EDIT_COPY}, {"Shift+Ins", ID_EDIT_PASTE}, {"Ctrl+X", ID_EDIT_CUT},
      {"Ctrl+Z", ID_EDIT_UNDO},   {"Ctrl+O", ID_FILE_OPEN},
  };
  QMap<QString, std::uint32_t> bound;
  for (QAction* action : Frame().actions()) {
    for (const QKeySequence& keys : action->shortcuts()) {
      const QString name = keys.toString(QKeySequence::PortableText);
      QVERIFY2(keys.count() == 1 && keys[0].key() != Qt::Key_unknown, qPrintable(name));
      QVERIFY2(!bound.contains(name), qPrintable(name));
      bound.insert(name, CommandId(*action));
    }
  }
  QCOMPARE(bound, table);
}

void TestResources::systemMenuPrompts_data() {
  QTest::addColumn<uint>("command");
  QTest::addColumn<QString>("prompt");  // empty: none
  QTest::newRow("SC_SIZE") << 0xF000u << "Change the window size";
  QTest::newRow("SC_MOVE") << 0xF010u << "Change the window position";
  QTest::newRow("SC_MINIMIZE") << 0xF020u << "Reduce the window to an icon";
  QTest::newRow("SC_MAXIMIZE") << 0xF030u << "Enlarge the window to full size";
  QTest::newRow("SC_CLOSE") << 0xF060u
                            << "Close the active window and prompts to save the documents";
  QTest::newRow("SC_RESTORE") << 0xF120u << "Restore the window to normal size";
  QTest::newRow("SC_TASKLIST") << 0xF130u << "Activate Task List";
  QTest::newRow("SC_KEYMENU has none") << 0xF100u << "";
  QTest::newRow("below the range") << 0xEFF0u << "";
  QTest::newRow("above the range") << 0xF140u << "";
}

void TestResources::systemMenuPrompts() {
  QFETCH(uint, command);
  QFETCH(QString, prompt);
  QCOMPARE(SystemCommandPrompt(command), prompt);
}

// Each picture the window uses is in the program and draws something.
void TestResources::iconsAreCompiledInAndDrawn() {
  QList<QIcon> icons{Frame().windowIcon()};
  for (const std::uint32_t id : {kr::cmd::IDR_MAINFRAME, kr::cmd::IDI_OK, kr::cmd::IDI_WARNING})
    icons << LoadIcon(id);
  for (QAction* button : Frame().toolBar->actions())
    if (!button->isSeparator()) icons << button->icon();
  QCOMPARE(icons.size(), qsizetype(10));
  for (const QIcon& icon : icons) {
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 0;
    QVERIFY(opaque > 0);
  }
  QVERIFY(LoadIcon(1).isNull());
}

QTEST_MAIN(TestResources)
#include "test_resources.moc"
