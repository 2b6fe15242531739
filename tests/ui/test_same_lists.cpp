// The window and kr-analyze read a battle page alike: for histories longer than the analysis
// reads, the same lists, line by line and style by style.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "analyze.h"
#include "command_ids.h"
#include "kr/matching.h"
#include "ui_test_support.h"

namespace {

// `text` repeated to `length` characters.
std::string Turns(std::size_t length, const std::string& text) {
  std::string turns;
  while (turns.size() < length) turns += text;
  // The loop appends whole copies of the text, so it can overshoot: 4097 turns of "?S" grow to
  // 4098 characters and are cut back here. An empty text would never end the loop.
  turns.resize(length);
  return turns;
}

// A list as kr-analyze reports it: its lines, and one style letter a character as ShownText
// gives them.
StyledText Reported(const nlohmann::json& entries) {
  StyledText reported;
  for (const nlohmann::json& entry : entries) {
    // No break is added between entries, so each line has to bring its own to equal the window's
    // text.
    reported.text += QString::fromStdString(entry["line"].get<std::string>());
    for (const char c : entry["style"].get<std::string>())
      reported.styles += QLatin1Char(c == 'b' ? 'm' : c == 'g' ? 'g' : 'p');
  }
  return reported;
}

}  // namespace

// QtTest runs init and cleanup around each data row, so every row starts with a freshly started
// fixture.
class TestSameLists : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void longHistories_data();
  void longHistories();

 private:
  AppFixture fixture;
};

void TestSameLists::init() {
  QVERIFY(fixture.Start());
  fixture.Frame().Action(kr::cmd::ID_VIEW_FINISHED)->trigger();
  fixture.Frame().Action(kr::cmd::ID_VIEW_GESTURECOUNT)->trigger();
}

void TestSameLists::cleanup() { fixture.Stop(); }

void TestSameLists::longHistories_data() {
  QTest::addColumn<QString>("spells");  // one "gestures name" a line
  QTest::addColumn<QString>("left");
  QTest::addColumn<QString>("right");

  // Exactly as long as the limit, so one letter put in front makes a history one turn too long,
  // and its last turns are all F.
  const std::string limit(kr::kHistoryLimit, 'F');
  QTest::newRow("a spell longer than the limit")
      << QString::fromStdString(std::string(5000, 'F') + " Very long\r\nFF Short\r\n")
      << QString::fromStdString(std::string(6000, 'F')) << "FS";
  // Read whole, the left history would finish "Whole"; its last 4096 turns begin nothing.
  QTest::newRow("a turn more than the limit")
      << QString::fromStdString("S" + limit + " Whole\r\nFS Begun\r\n")
      << QString::fromStdString("S" + limit) << QString::fromStdString("W" + limit);
  // The cut falls inside the repeated pattern: 9000 turns lose their first 4904, so the left
  // history read starts at "?", and the right one loses a single turn and starts at "S".
  QTest::newRow("guesses and both hands long")
      << QString::fromStdString(Turns(4500, "fs?") + " Both hands\r\n" + Turns(70, "FS") +
                                " Mid\r\nPP Shield\r\n")
      << QString::fromStdString(Turns(9000, "FS?")) << QString::fromStdString(Turns(4097, "?S"));
}

void TestSameLists::longHistories() {
  QFETCH(QString, spells);
  QFETCH(QString, left);
  QFETCH(QString, right);
  // "Gestures" follows the spells directly, so each row's spells must end in their own line break.
  const QString page = "Spellbook for Game 1\r\n" + spells + "Gestures\r\nLeft: " + left +
                       "\r\nRight: " + right + "\r\n";

  QGuiApplication::clipboard()->setText(page);
  fixture.Frame().Action(kr::cmd::ID_EDIT_PASTE)->trigger();
  QCOMPARE(fixture.Panel().leftHistoryEdit->text(), left.right(int(kr::kHistoryLimit)));

  std::istringstream in(page.toStdString());
  std::ostringstream out, err;
  // The exit code is checked before the output is parsed, because parse throws on text that is not
  // JSON.
  QCOMPARE(kr::cli::RunAnalyze({"--page", "-", "--json"}, in, out, err, false), 0);
  const nlohmann::json report = nlohmann::json::parse(out.str());
  // A report without the "cut" key counts as not cut.
  QCOMPARE(report["left"].value("cut", false), left.size() > qsizetype(kr::kHistoryLimit));
  if (left.size() > qsizetype(kr::kHistoryLimit))
    QCOMPARE(report["left"]["analysed"].get<std::size_t>(), kr::kHistoryLimit);

  // The hand and kind are keys into the const report, where operator[] requires the key to exist.
  const struct {
    const CSpellList* list;
    const char* hand;
    const char* kind;
  } lists[] = {
      {fixture.Panel().leftFinishedList, "left", "finished"},
      {fixture.Panel().rightFinishedList, "right", "finished"},
      {fixture.Panel().leftNextList, "left", "next"},
      {fixture.Panel().rightNextList, "right", "next"},
  };
  // Four empty lists on both sides would also compare equal, so at least one must hold text.
  bool listed = false;
  for (const auto& l : lists) {
    const StyledText reported = Reported(report[l.hand][l.kind]);
    listed = listed || !reported.text.isEmpty();
    StyledText shown = ShownText(l.list);
    // The list's open last line, empty after the match lines.
    QVERIFY(shown.text.isEmpty() || shown.text.endsWith('\n'));
    QVERIFY2(shown == reported, qPrintable(QString(l.hand) + " " + l.kind + ":\n" +
                                           shown.text.left(200) + "\n" + reported.text.left(200)));
  }
  QVERIFY(listed);
}

// The .moc include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSameLists)
#include "test_same_lists.moc"
