#include <QImage>
#include <QKeySequence>
#include <QSet>
#include <QtTest>
#include <optional>
#include <set>
#include <string_view>

#include "kr/command_ids.h"
#include "kr/resource_data.h"
#include "svg_icon.h"

namespace res = kr::res;

namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Every command that the menu, the toolbar or the accelerators can send.
std::set<std::uint32_t> AllCommands() {
  std::set<std::uint32_t> ids;
  for (const res::Menu& menu : res::MainMenu())
    for (const res::MenuItem& item : menu.items)
      if (item.commandId != kr::cmd::ID_SEPARATOR) ids.insert(item.commandId);
  for (const res::ToolBarButton& button : res::ToolBar())
    if (button.commandId != kr::cmd::ID_SEPARATOR) ids.insert(button.commandId);
  for (const res::Accelerator& accelerator : res::Accelerators()) ids.insert(accelerator.commandId);
  return ids;
}

}  // namespace

class TestResources : public QObject {
  Q_OBJECT

 private slots:
  void everyCommandHasItsString();
  void menuTextsHaveOneMnemonic();
  void acceleratorKeysAreSingleDistinctKeys();
  void promptAndTooltipSplit_data();
  void promptAndTooltipSplit();
  void systemMenuPrompts_data();
  void systemMenuPrompts();
  void iconsAreCompiledInAndDrawn();
};

void TestResources::everyCommandHasItsString() {
  for (const std::uint32_t id : AllCommands()) {
    const std::optional<std::string_view> row = res::FindString(id);
    QVERIFY2(row && !res::Prompt(*row).empty(), qPrintable(QString::number(id)));
  }
  for (const res::ToolBarButton& button : res::ToolBar())
    if (button.commandId != kr::cmd::ID_SEPARATOR)
      QVERIFY2(!res::ToolTip(res::FindString(button.commandId).value_or("")).empty(),
               qPrintable(QString::number(button.commandId)));
  for (const std::uint32_t id : res::StatusIndicators())
    QVERIFY(id == kr::cmd::ID_SEPARATOR || res::FindString(id));
  QCOMPARE(Q(res::FindString(kr::cmd::IDS_IDLE_MESSAGE).value_or("")), QString("Ready"));
  QVERIFY(!res::FindString(1));
}

void TestResources::menuTextsHaveOneMnemonic() {
  for (const res::Menu& menu : res::MainMenu()) {
    QCOMPARE(Q(menu.text).count('&'), 1);
    for (const res::MenuItem& item : menu.items) {
      const QString text = Q(item.text);
      if (item.commandId == kr::cmd::ID_SEPARATOR)
        QVERIFY(text.isEmpty());
      else
        QVERIFY2(text.count('&') == 1 && !text.endsWith('&'), qPrintable(text));
    }
  }
}

void TestResources::acceleratorKeysAreSingleDistinctKeys() {
  QSet<QKeyCombination> seen;
  for (const res::Accelerator& accelerator : res::Accelerators()) {
    const QKeySequence keys =
        QKeySequence::fromString(Q(accelerator.keys), QKeySequence::PortableText);
    QVERIFY2(keys.count() == 1 && keys[0].key() != Qt::Key_unknown, accelerator.keys.data());
    QVERIFY2(!seen.contains(keys[0]), accelerator.keys.data());
    seen.insert(keys[0]);
  }
  QCOMPARE(seen.size(), qsizetype(10));
}

void TestResources::promptAndTooltipSplit_data() {
  QTest::addColumn<uint>("id");
  QTest::addColumn<QString>("prompt");
  QTest::addColumn<QString>("tooltip");
  QTest::newRow("with tooltip") << uint(kr::cmd::ID_EDIT_PASTE) << "Insert Clipboard contents"
                                << "Paste";
  QTest::newRow("prompt only") << uint(kr::cmd::ID_BOOK_CLASSIC)
                               << "Use the Kestrel Rock Classic spell book"
                               << "";
  QTest::newRow("bar command") << uint(kr::cmd::ID_VIEW_STATUS_BAR) << "Show or hide the status bar"
                               << "Toggle StatusBar";
}

void TestResources::promptAndTooltipSplit() {
  QFETCH(uint, id);
  QFETCH(QString, prompt);
  QFETCH(QString, tooltip);
  const std::string_view row = res::FindString(id).value_or("");
  QCOMPARE(Q(res::Prompt(row)), prompt);
  QCOMPARE(Q(res::ToolTip(row)), tooltip);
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
  QCOMPARE(Q(res::SystemCommandPrompt(command).value_or("")), prompt);
}

// Each picture the window uses is in the program and draws something.
void TestResources::iconsAreCompiledInAndDrawn() {
  std::set<std::string_view> files;
  for (const res::IconRow& icon : res::Icons()) files.insert(icon.file);
  for (const res::ToolBarButton& button : res::ToolBar())
    if (button.commandId != kr::cmd::ID_SEPARATOR) files.insert(button.iconFile);
  QCOMPARE(files.size(), std::size_t{8});
  for (const std::string_view file : files) {
    const QIcon icon = LoadSvgIcon(file);
    QVERIFY2(!icon.isNull(), file.data());
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 0;
    QVERIFY2(opaque > 0, file.data());
  }
  QCOMPARE(Q(res::IconFile(kr::cmd::IDI_WARNING).value_or("")), QString("warning.svg"));
  QVERIFY(!res::IconFile(1));
}

QTEST_MAIN(TestResources)
#include "test_resources.moc"
